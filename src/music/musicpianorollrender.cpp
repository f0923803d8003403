/*
 * Draws a piano-roll frame by refreshing the colours and the key layout, then running four passes
 * over the canvas. Render clears first, so without a document just the cleared canvas remains.
 * BuildLayout fills the key list of the chosen style alone, so Render has to pick its renderer by
 * the same test.
 */
#include "music/musicpianorollrender.h"

#include <QMutexLocker>
#include <QPainter>

#include "music/musicpianoroll.h"

namespace {

template <class TKeys, class TBeat, class TPiano, class TNote, class TStrike>
void RenderPasses(QImage& Bitmap, const TMusicPianoRoll& Data, double Sec, const TKeys& Keys,
                  const TBeat& Beat, const TPiano& Piano, const TNote& Note, const TStrike& Strike) {
  QPainter painter(&Bitmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const TMusicPianoRollPassContext context{painter, Data, Data.Config(), Keys, Sec, Bitmap.size()};
  // Later passes paint over earlier ones: lanes and beat lines lie at the back, strike marks on
  // top.
  Beat.Render(context);
  Piano.Render(context);
  Note.Render(context);
  Strike.Render(context);
}

}  // namespace

void TMusicPianoRollRenderV::Render(QImage& Bitmap, const TMusicPianoRoll& Data, double Sec) const {
  RenderPasses(Bitmap, Data, Sec, FKeyList, FBeat, FPiano, FNote, FKeyStrike);
}

void TMusicPianoRollRenderH::Render(QImage& Bitmap, const TMusicPianoRoll& Data, double Sec) const {
  RenderPasses(Bitmap, Data, Sec, FKeyList, FBeat, FPiano, FNote, FKeyStrike);
}

TMusicPianoRollRender::TMusicPianoRollRender() = default;

TMusicPianoRollRender::~TMusicPianoRollRender() = default;

void TMusicPianoRollRender::BuildLayout() {
  if (!FPianoRoll) return;
  FPianoRoll->BuildColor();
  if (FPianoRoll->Config().Style() == TMusicPianoRollStyle::prsHorizontal)
    FRenderH.KeyList().BuildLayout(*FPianoRoll);
  else
    FRenderV.KeyList().BuildLayout(*FPianoRoll);
}

void TMusicPianoRollRender::Render(double Sec) {
  Clear();
  if (!FPianoRoll) return;
  BuildLayout();
  // Taken once the layout is ready, the lock is held until painting ends.
  const QMutexLocker lock(&CanvasLock());
  if (FPianoRoll->Config().Style() == TMusicPianoRollStyle::prsHorizontal)
    FRenderH.Render(Canvas(), *FPianoRoll, Sec);
  else
    FRenderV.Render(Canvas(), *FPianoRoll, Sec);
}
