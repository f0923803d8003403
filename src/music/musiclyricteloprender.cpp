/*
 * Draws either a whole document at a song time or one still line onto the inherited canvas,
 * clearing first so that nothing to draw means an empty picture.
 */
#include "music/musiclyricteloprender.h"

#include <QMutexLocker>

#include "music/lyrictelopdraw.h"
#include "music/musiclyrictelop.h"

bool TMusicLyricTelopRender::LoadFromFile(const QString& FileName) {
  if (!FLyricTelop) return false;
  FLyricTelop->SetFilename(FileName);
  return FLyricTelop->LoadFromFile();
}

void TMusicLyricTelopRender::Render(double Sec) {
  Clear();
  if (!FLyricTelop) return;
  // Held until return, so the whole frame is drawn under the lock.
  const QMutexLocker lock(&CanvasLock());
  DrawLyricTelopFrame(Canvas(), *FLyricTelop, Sec);
}

void TMusicLyricTelopTestRender::SetLyric(TMusicLyricTelopItem* Value) {
  FLyric = Value;
  RenderLyric();
}

void TMusicLyricTelopTestRender::RenderLyric() {
  Clear();
  if (!FLyric) return;
  const QMutexLocker lock(&CanvasLock());
  DrawLyricTelopLine(Canvas(), *FLyric);
}
