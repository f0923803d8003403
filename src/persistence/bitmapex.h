#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include "persistence/exception.h"

// A picture file or clipboard picture that cannot be decoded or written.
PLENVIK_DECLARE_EXCEPTION(EPictureError, Exception)

// The rectangle of Target that a picture of Source's proportions is drawn
// into: a wide picture keeps the full width and is centred vertically, any
// other the full height, centred horizontally (integer division throughout).
// A source with a zero side fills the whole target.
QRect FitRect(QSize Source, QSize Target);

// The reader hint of a picture file by its extension, ignoring case: "png",
// "jpg", "jpeg", "gif" or "bmp"; empty for any other extension or none.
QByteArray PictureFormatOf(const QString& FileName);

// Decodes picture bytes (PNG, JPEG, GIF's first frame, BMP; Format is a hint
// such as "png") into 32-bit BGRA pixels. EPictureError naming Name when the
// bytes are not a picture the readers know or it is too large to hold.
QImage DecodePicture(QByteArrayView Bytes, const char* Format, const QString& Name);
// Encodes 32-bit BGRA pixels as a PNG of colour type 6 (RGBA, eight bits a
// sample) with every pixel's bytes as they are: no premultiplication undone.
QByteArray EncodePngRGBA(const QImage& Image);

// A 32-bit bitmap (BGRA in memory, QImage::Format_ARGB32) that loads and
// saves by file extension and remembers a PNG's transparency marks.
class TBitmapEx : public QObject {
  Q_OBJECT
 public:
  // The transparency kinds a PNG can declare; stored by name.
  enum TPngTransparencyMode { ptmNone, ptmBit, ptmPartial };
  Q_ENUM(TPngTransparencyMode)

 private:
  Q_PROPERTY(int BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(int TransparentColor READ TransparentColor WRITE SetTransparentColor)
  Q_PROPERTY(TPngTransparencyMode TransparencyMode READ TransparencyMode WRITE SetTransparencyMode)

 public:
  explicit TBitmapEx(QObject* Parent = nullptr);

  int BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(int Value) { FBackgroundColor = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  int TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(int Value) { FTransparentColor = Value; }
  TPngTransparencyMode TransparencyMode() const { return FTransparencyMode; }
  void SetTransparencyMode(TPngTransparencyMode Value) { FTransparencyMode = Value; }

  // The pixels; always Format_ARGB32 (null while empty).
  const QImage& Image() const { return FImage; }
  QImage& Image() { return FImage; }
  // Takes a copy of Value converted to 32-bit BGRA.
  void SetImage(const QImage& Value);
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }

  // By the extension, ignoring case: "bmp", "gif", "jpg", "jpeg" and "png"
  // (which also takes the PNG's transparency marks). Nothing for a missing
  // file or any other extension; EPictureError for a file that does not decode.
  void LoadFromFile(const QString& FileName);
  // "png" writes RGBA samples as they are, "jpg"/"jpeg" a JPEG, "bmp" a
  // bitmap, "gif" a palette GIF (EncodeGif: see-through pixels stay so, at
  // most 255 colours exactly); any other extension writes nothing. The file is replaced whole; EFileError
  // when it cannot be written.
  void SaveToFile(const QString& FileName) const;

  // Becomes a copy of Bmp, mirrored: Mode 0 none, 1 left-right, 2 top-bottom, 3 both.
  void DrawInvert(const QImage& Bmp, int Mode);
  // Every byte of every pixel 0: transparent black.
  void Clear();
  // Becomes Bmp shrunk to fit aWidth by aHeight with its proportions kept
  // (never enlarged; a zero limit is ignored), on a cleared bitmap.
  void StretchDraw(int aWidth, int aHeight, const QImage& Bmp);
  // Becomes aWidth by aHeight, cleared, with Bmp drawn into FitRect.
  void CenterDraw(int aWidth, int aHeight, const QImage& Bmp);
  // Becomes a copy of a decoded JPEG picture in 32-bit pixels.
  void AssignJpeg(const QImage& Jpeg);
  // Copies Transparent, TransparentColor and TransparencyMode.
  void AssignTransparent(const TBitmapEx& Source);

 private:
  QImage FImage;
  int FBackgroundColor = 0x00FFFFFF;
  bool FTransparent = false;
  int FTransparentColor = 0;
  TPngTransparencyMode FTransparencyMode = ptmNone;
};
