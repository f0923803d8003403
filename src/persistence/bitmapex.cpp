#include "persistence/bitmapex.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>

#include "persistence/gifwriter.h"
#include "persistence/pnginfo.h"
#include "persistence/textfile.h"
#include "persistence/usermessage.h"

namespace {

QString ExtensionOf(const QString& FileName) { return QFileInfo(FileName).suffix().toLower(); }

// Copies Src into Dest with its top-left corner at At, clipped to Dest: the
// bytes as they are, where a painter would blend and round them.
void CopyPixels(QImage& Dest, QPoint At, const QImage& Src) {
  const QRect target = QRect(At, Src.size()).intersected(Dest.rect());
  for (int y = target.top(); y <= target.bottom(); ++y) {
    const auto* from =
        reinterpret_cast<const quint32*>(Src.constScanLine(y - At.y())) + (target.left() - At.x());
    auto* to = reinterpret_cast<quint32*>(Dest.scanLine(y)) + target.left();
    std::copy(from, from + target.width(), to);
  }
}

// Bmp scaled to the size of Rect and copied into it.
void DrawScaled(QImage& Dest, const QRect& Rect, const QImage& Bmp) {
  if (Rect.isEmpty() || Bmp.isNull()) return;
  const QImage source = Bmp.convertToFormat(QImage::Format_ARGB32);
  CopyPixels(Dest, Rect.topLeft(),
             source.scaled(Rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage Blank(int Width, int Height) {
  if (Width <= 0 || Height <= 0) return QImage();
  QImage image(Width, Height, QImage::Format_ARGB32);
  if (image.isNull())
    throw EPictureError(QStringLiteral("%1 × %2 画素の画像は大きすぎて扱えません").arg(Width).arg(Height));
  image.fill(0);
  return image;
}

QByteArray Encode(const QImage& Image, const char* Format, int Quality, const QString& Name) {
  if (Image.isNull()) throw EPictureError(QStringLiteral("「%1」を書き込めません：画像が空です").arg(Name));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, Format);
  writer.setQuality(Quality);
  if (!writer.write(Image))
    throw EPictureError(QStringLiteral("「%1」を書き込めません：%2")
                            .arg(Name, ReasonWithSystemText(QStringLiteral("画像を書き出せませんでした"),
                                                            writer.errorString())));
  return bytes;
}

}  // namespace

QByteArray PictureFormatOf(const QString& FileName) {
  const QString extension = ExtensionOf(FileName);
  for (const char* known : {"png", "jpg", "jpeg", "gif", "bmp"})
    if (extension == QLatin1String(known)) return known;
  return QByteArray();
}

QRect FitRect(QSize Source, QSize Target) {
  QRect rect(QPoint(0, 0), Target);
  const qint64 w = Source.width(), h = Source.height();
  if (w == 0 || h == 0) return rect;
  if (h < w) {
    const int height = int(h * Target.width() / w);
    rect.setTop((Target.height() - height) / 2);
    rect.setHeight(height);
  } else {
    const int width = int(w * Target.height() / h);
    rect.setLeft((Target.width() - width) / 2);
    rect.setWidth(width);
  }
  return rect;
}

QImage DecodePicture(QByteArrayView Bytes, const char* Format, const QString& Name) {
  QByteArray data = QByteArray::fromRawData(Bytes.data(), Bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  // The extension is a hint; a picture saved under the wrong one still reads.
  QImageReader reader(&buffer, Format);
  const QImage image = reader.read();
  if (image.isNull())
    throw EPictureError(
        QStringLiteral("画像「%1」を読み込めません：%2")
            .arg(Name, ReasonWithSystemText(QStringLiteral("壊れているか、読めない形式の画像です"),
                                            reader.errorString())));
  QImage picture = image.convertToFormat(QImage::Format_ARGB32);
  // A bitmap's header holds its resolution as signed numbers. A PNG cannot
  // carry a resolution of zero or below (the writer leaves it out, and the
  // PNG read back gets the default), so such a picture takes the default
  // resolution here and what we write of it reads back the same.
  if (picture.dotsPerMeterX() <= 0 || picture.dotsPerMeterY() <= 0) {
    const QImage plain(1, 1, QImage::Format_ARGB32);
    if (picture.dotsPerMeterX() <= 0) picture.setDotsPerMeterX(plain.dotsPerMeterX());
    if (picture.dotsPerMeterY() <= 0) picture.setDotsPerMeterY(plain.dotsPerMeterY());
  }
  return picture;
}

QByteArray EncodePngRGBA(const QImage& Image) {
  // The PNG writer takes a non-premultiplied 32-bit image as RGBA samples
  // unchanged (byte 2 red, 1 green, 0 blue, 3 alpha of each BGRA pixel).
  return Encode(Image.convertToFormat(QImage::Format_ARGB32), "png", -1, QStringLiteral("PNG"));
}

TBitmapEx::TBitmapEx(QObject* Parent) : QObject(Parent) {}

void TBitmapEx::SetImage(const QImage& Value) { FImage = Value.convertToFormat(QImage::Format_ARGB32); }

void TBitmapEx::LoadFromFile(const QString& FileName) {
  if (!QFileInfo(FileName).isFile()) return;
  const QByteArray format = PictureFormatOf(FileName);
  if (format.isEmpty()) return;
  const QByteArray bytes = ReadWholeFile(FileName);
  FImage = DecodePicture(bytes, format.constData(), FileName);
  if (format == "png") {
    const TPngTransparency marks = ReadPngTransparency(bytes);
    FTransparencyMode = marks.Kind == TPngTransparencyKind::Partial ? ptmPartial
                        : marks.Kind == TPngTransparencyKind::Bit   ? ptmBit
                                                                    : ptmNone;
    FTransparentColor = marks.Color;
    FTransparent = FTransparencyMode != ptmNone;
  }
}

void TBitmapEx::SaveToFile(const QString& FileName) const {
  const QString extension = ExtensionOf(FileName);
  if (extension == QLatin1String("png"))
    SaveWholeFile(FileName, EncodePngRGBA(FImage));
  else if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
    SaveWholeFile(FileName, Encode(FImage, "jpg", 90, FileName));
  else if (extension == QLatin1String("bmp"))
    SaveWholeFile(FileName, Encode(FImage, "bmp", -1, FileName));
  else if (extension == QLatin1String("gif"))
    SaveWholeFile(FileName, EncodeGif(FImage, FileName));
}

void TBitmapEx::DrawInvert(const QImage& Bmp, int Mode) {
  FImage = Bmp.convertToFormat(QImage::Format_ARGB32).mirrored((Mode & 1) != 0, (Mode & 2) != 0);
}

void TBitmapEx::Clear() {
  if (!FImage.isNull()) FImage.fill(0);
}

void TBitmapEx::StretchDraw(int aWidth, int aHeight, const QImage& Bmp) {
  qint64 w = Bmp.width(), h = Bmp.height();
  if (aWidth > 0 && aWidth < w) {
    h = aWidth * h / w;
    w = aWidth;
  }
  if (aHeight > 0 && aHeight < h) {
    w = aHeight * w / h;
    h = aHeight;
  }
  // A thin strip keeps one row or column rather than vanishing.
  if (!Bmp.isNull()) {
    w = std::max<qint64>(w, 1);
    h = std::max<qint64>(h, 1);
  }
  FImage = Blank(int(w), int(h));
  DrawScaled(FImage, FImage.rect(), Bmp);
}

void TBitmapEx::CenterDraw(int aWidth, int aHeight, const QImage& Bmp) {
  FImage = Blank(aWidth, aHeight);
  DrawScaled(FImage, FitRect(Bmp.size(), QSize(aWidth, aHeight)), Bmp);
}

void TBitmapEx::AssignJpeg(const QImage& Jpeg) { DrawInvert(Jpeg, 0); }

void TBitmapEx::AssignTransparent(const TBitmapEx& Source) {
  FTransparent = Source.FTransparent;
  FTransparentColor = Source.FTransparentColor;
  FTransparencyMode = Source.FTransparencyMode;
}
