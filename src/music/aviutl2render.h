#pragma once

#include <QImage>
#include <QMutex>

// Base of the music tool's frame renderers: one 1920 x 1080 picture in
// 24-bit colour, into which a subclass draws the frame of a song time. The
// preview window shows the picture. User-interface thread only; the canvas
// lock is held while the picture is touched, and a reader of Bitmap from
// another place takes it too.
//
// The colour is held in 32-bit pixels (QImage::Format_RGB32, the fourth
// byte always 0xFF): QPainter fills outlines in packed 24-bit pixels through
// a generic path about six times slower, which a frame of 4 ms cannot afford.
class TAviUtl2Render {
 public:
  TAviUtl2Render();
  virtual ~TAviUtl2Render();
  TAviUtl2Render(const TAviUtl2Render&) = delete;
  TAviUtl2Render& operator=(const TAviUtl2Render&) = delete;

  // Reads the renderer's document; the base has none and does nothing.
  virtual void LoadFromFile() {}
  // Draws the frame at song time Sec (seconds). The base draws nothing.
  virtual void Render(double Sec);
  // Fills the whole picture with black.
  void Clear();

  const QImage& Bitmap() const { return FBitmap; }
  int Width() const { return FBitmap.width(); }
  int Height() const { return FBitmap.height(); }
  QMutex& CanvasLock() { return FCanvasLock; }

 protected:
  QImage& Canvas() { return FBitmap; }

 private:
  QImage FBitmap;
  QMutex FCanvasLock;
};
