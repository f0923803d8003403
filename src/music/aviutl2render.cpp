/*
 * Keeps one picture that starts out black and changes it under the canvas lock.
 */
#include "music/aviutl2render.h"

#include <QMutexLocker>

TAviUtl2Render::TAviUtl2Render() : FBitmap(1920, 1080, QImage::Format_RGB32) { FBitmap.fill(Qt::black); }

TAviUtl2Render::~TAviUtl2Render() = default;

void TAviUtl2Render::Render(double Sec) {
  Q_UNUSED(Sec);
  const QMutexLocker lock(&FCanvasLock);
}

void TAviUtl2Render::Clear() {
  // The mutex is not recursive: calling this with CanvasLock() already held deadlocks.
  const QMutexLocker lock(&FCanvasLock);
  FBitmap.fill(Qt::black);
}
