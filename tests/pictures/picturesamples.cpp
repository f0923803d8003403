/*
 * Generates the sample character, song, sounds and text object from code alone, so no media files
 * have to be kept beside the pictures. Each public function builds its whole file in memory and
 * hands the bytes to WriteBytes. The character is the long way round: TreeDocument gives the layer
 * tree, PaintedLayer turns a painting function into channel data, and the two are joined by layer
 * name before the PSD is written.
 */
#include "pictures/picturesamples.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cmath>
#include <functional>

#include "chara/psd/psdtreebuilder.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 600;

// Replaces a file already there. When Path cannot be opened nothing is written or reported, so a
// caller notices only when the file is used.
void WriteBytes(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  if (file.open(QIODevice::WriteOnly)) file.write(Bytes);
}

// A layer of the whole canvas taken from a painted picture, in Photoshop's
// channel order: transparency, red, green, blue.
psdtest::Layer PaintedLayer(const std::function<void(QPainter&)>& Paint) {
  // ARGB32 has the memory layout of QRgb, which the scan lines are read as below, and keeps colour
  // apart from alpha, so half-transparent edge pixels store their full colour.
  QImage image(kWidth, kHeight, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter, and with it the drawing, before the pixels are read.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Paint(painter);
  }
  // One plane for each channel, row by row from the top: 400 × 600 gives 240000 bytes in each.
  QByteArray a, r, g, b;
  for (int y = 0; y < kHeight; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      a += char(qAlpha(line[x]));
      r += char(qRed(line[x]));
      g += char(qGreen(line[x]));
      b += char(qBlue(line[x]));
    }
  }
  psdtest::Layer layer;
  layer.Right = kWidth;
  layer.Bottom = kHeight;
  // Id -1 is the transparency in a PSD, and 0 to 2 are red, green and blue. The planes go in
  // unpacked, tagged with the packing wanted for the file.
  layer.Channels = {{-1, a, psdtest::kPackBits, {}},
                    {0, r, psdtest::kPackBits, {}},
                    {1, g, psdtest::kPackBits, {}},
                    {2, b, psdtest::kPackBits, {}}};
  return layer;
}

// An open eye is stacked from the back: white, iris, pupil, highlight. A closed one is a single
// stroke.
void Eye(QPainter& P, int CenterX, bool Open) {
  if (Open) {
    P.setPen(Qt::NoPen);
    P.setBrush(Qt::white);
    P.drawEllipse(QPoint(CenterX, 205), 24, 20);
    P.setBrush(QColor(0x50, 0x70, 0xB0));
    P.drawEllipse(QPoint(CenterX, 207), 14, 17);
    P.setBrush(QColor(0x20, 0x20, 0x30));
    P.drawEllipse(QPoint(CenterX, 208), 7, 9);
    P.setBrush(Qt::white);
    P.drawEllipse(QPoint(CenterX - 5, 200), 4, 4);
  } else {
    P.setPen(QPen(QColor(0x30, 0x20, 0x20), 4, Qt::SolidLine, Qt::RoundCap));
    P.setBrush(Qt::NoBrush);
    // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock. From 200
    // the arc sweeps 140 degrees to 340, through the lowest point at 270, so it sags like a U.
    P.drawArc(QRect(CenterX - 22, 190, 44, 30), 200 * 16, 140 * 16);
  }
}

// A positive Tilt lowers the left end and raises the right, so a mirrored pair needs opposite
// signs. With Y 170, Tilt -5 at 160 runs from (140, 165) to (180, 175), and Tilt 5 at 240 from
// (220, 175) to (260, 165).
void Brow(QPainter& P, int CenterX, int Tilt, int Y) {
  P.setPen(QPen(QColor(0x5A, 0x3A, 0x25), 6, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(CenterX - 20, Y + Tilt, CenterX + 20, Y - Tilt);
}

}  // namespace

QString WriteCharacterPsd(const QString& Folder, const QString& Name) {
  using namespace psdtest;
  Document d = TreeDocument(
      {Leaf(QStringLiteral("前髪")),
       Group(QStringLiteral("眉"), {Leaf(QStringLiteral("*普通")), Leaf(QStringLiteral("*困り"), true)}),
       Group(QStringLiteral("目"), {Leaf(QStringLiteral("*開き")), Leaf(QStringLiteral("*閉じ"), true)}),
       Group(QStringLiteral("口"), {Leaf(QStringLiteral("*ん")), Leaf(QStringLiteral("*あ"), true),
                                    Leaf(QStringLiteral("*い"), true)}),
       Leaf(QStringLiteral("顔")), Leaf(QStringLiteral("体")), Leaf(QStringLiteral("後ろ髪"))});
  // The canvas has to match PaintedLayer, which makes every layer kWidth × kHeight.
  d.Width = kWidth;
  d.Height = kHeight;
  const QColor hair(0x7A, 0x4A, 0x2A), skin(0xFB, 0xE0, 0xCC), mouth(0xB0, 0x40, 0x50);
  // Keyed by the leaf names in the tree above. The order here does not matter, since the tree
  // decides the stacking. Paired features sit at 160 and 240, either side of the canvas middle at
  // 200.
  const std::vector<std::pair<QString, std::function<void(QPainter&)>>> paints = {
      {QStringLiteral("後ろ髪"),
       [&](QPainter& P) {
         P.setPen(Qt::NoPen);
         P.setBrush(hair);
         P.drawRoundedRect(QRect(95, 90, 210, 300), 90, 90);
       }},
      {QStringLiteral("体"),
       [&](QPainter& P) {
         P.setPen(Qt::NoPen);
         P.setBrush(skin);
         P.drawRect(QRect(180, 270, 40, 50));
         QPainterPath dress;
         dress.moveTo(200, 300);
         dress.cubicTo(110, 310, 90, 420, 70, 600);
         dress.lineTo(330, 600);
         dress.cubicTo(310, 420, 290, 310, 200, 300);
         P.setBrush(QColor(0x3A, 0x6E, 0xC8));
         P.drawPath(dress);
         P.setBrush(Qt::white);
         P.drawPolygon(QPolygon({QPoint(165, 312), QPoint(200, 360), QPoint(235, 312)}));
         P.setBrush(QColor(0xD0, 0x30, 0x40));
         P.drawPolygon(QPolygon({QPoint(185, 330), QPoint(200, 380), QPoint(215, 330)}));
       }},
      {QStringLiteral("顔"),
       [&](QPainter& P) {
         P.setPen(Qt::NoPen);
         P.setBrush(skin);
         P.drawEllipse(QRect(115, 110, 170, 190));
         P.setBrush(QColor(0xF5, 0xA0, 0xA0, 120));
         P.drawEllipse(QPoint(145, 245), 16, 9);
         P.drawEllipse(QPoint(255, 245), 16, 9);
       }},
      {QStringLiteral("*ん"),
       [&](QPainter& P) {
         P.setPen(QPen(mouth, 4, Qt::SolidLine, Qt::RoundCap));
         P.drawArc(QRect(185, 248, 30, 14), 200 * 16, 140 * 16);
       }},
      {QStringLiteral("*あ"),
       [&](QPainter& P) {
         P.setPen(Qt::NoPen);
         P.setBrush(mouth);
         P.drawEllipse(QRect(186, 246, 28, 26));
       }},
      {QStringLiteral("*い"),
       [&](QPainter& P) {
         P.setPen(Qt::NoPen);
         P.setBrush(mouth);
         P.drawRoundedRect(QRect(180, 252, 40, 12), 6, 6);
       }},
      {QStringLiteral("*開き"),
       [&](QPainter& P) {
         Eye(P, 160, true);
         Eye(P, 240, true);
       }},
      {QStringLiteral("*閉じ"),
       [&](QPainter& P) {
         Eye(P, 160, false);
         Eye(P, 240, false);
       }},
      {QStringLiteral("*普通"),
       [&](QPainter& P) {
         Brow(P, 160, 0, 172);
         Brow(P, 240, 0, 172);
       }},
      {QStringLiteral("*困り"),
       [&](QPainter& P) {
         Brow(P, 160, -5, 170);
         Brow(P, 240, 5, 170);
       }},
      {QStringLiteral("前髪"),
       [&](QPainter& P) {
         P.setPen(Qt::NoPen);
         P.setBrush(hair);
         QPainterPath fringe;
         fringe.moveTo(110, 200);
         fringe.cubicTo(100, 60, 300, 60, 290, 200);
         fringe.lineTo(270, 150);
         fringe.lineTo(240, 175);
         fringe.lineTo(210, 140);
         fringe.lineTo(180, 170);
         fringe.lineTo(150, 140);
         fringe.lineTo(125, 180);
         fringe.closeSubpath();
         P.drawPath(fringe);
       }},
  };
  for (Layer& layer : d.Layers) {
    // Section layers and layers without a Unicode name stay as TreeDocument made them.
    if (layer.SectionType >= 0 || !layer.UnicodeName) continue;
    for (const auto& [name, paint] : paints) {
      // The search ignores groups, so a leaf name has to be unique in the whole tree: a second
      // "*開き" under another group would get the eyes as well.
      if (*layer.UnicodeName != name) continue;
      Layer painted = PaintedLayer(paint);
      // The assignment below replaces the whole layer, so the tree's names and flags are carried
      // over first. The flags hold the layer's visibility in a PSD.
      painted.Name = layer.Name;
      painted.UnicodeName = layer.UnicodeName;
      painted.Flags = layer.Flags;
      layer = painted;
    }
  }
  const QString path = Folder + u'/' + Name;
  WriteBytes(path, Write(d));
  return path;
}

void WriteSong(const QString& Path) {
  // "かえるのうた" sung on its first two bars, then again a third higher.
  const struct {
    const char16_t* Lyric;
    int Key;
    // In ticks, 480 to a quarter note. Each phrase is 6 × 480 + 960 = 3840 ticks, two bars of four
    // beats. With the rest "R" between them the song has 8160 ticks, 17 beats, or 8.5 seconds at
    // tempo 120.
    int Length;
  } notes[] = {{u"か", 60, 480}, {u"え", 62, 480}, {u"る", 64, 480}, {u"の", 65, 480}, {u"う", 64, 480},
               {u"た", 62, 480}, {u"が", 60, 960}, {u"R", 60, 480},  {u"き", 64, 480}, {u"こ", 65, 480},
               {u"え", 67, 480}, {u"て", 69, 480}, {u"く", 67, 480}, {u"る", 65, 480}, {u"よ", 64, 960}};
  QString text = QStringLiteral("[#VERSION]\r\nUST Version1.2\r\n[#SETTING]\r\nTempo=120.00\r\nTracks=1\r\n");
  int index = 0;
  // Sections are numbered from [#0000] with four digits, in the order sung.
  for (const auto& note : notes)
    text += QStringLiteral("[#%1]\r\nLength=%2\r\nLyric=%3\r\nNoteNum=%4\r\n")
                .arg(index++, 4, 10, QChar(u'0'))
                .arg(note.Length)
                .arg(QString::fromUtf16(note.Lyric))
                .arg(note.Key);
  text += QStringLiteral("[#TRACKEND]\r\n");
  WriteBytes(Path, text.toUtf8());
}

void WriteWave(const QString& Path, double Seconds) {
  constexpr int kRate = 22050;
  const int samples = int(Seconds * kRate);
  QByteArray data;
  for (int i = 0; i < samples; ++i) {
    // The peak of 2000 out of 32767 keeps the 440 Hz tone quiet.
    const auto sample = qint16(2000 * std::sin(2 * M_PI * 440 * i / kRate));
    // WAVE samples are little-endian, so the low byte goes first whatever the machine's own order.
    data += char(sample & 0xFF);
    data += char((sample >> 8) & 0xFF);
  }
  auto le32 = [](quint32 Value) {
    QByteArray out(4, '\0');
    qToLittleEndian(Value, out.data());
    return out;
  };
  auto le16 = [](quint16 Value) {
    QByteArray out(2, '\0');
    qToLittleEndian(Value, out.data());
    return out;
  };
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the data. For 2.5 seconds that is 55125 samples, 110250
  // bytes of data and a size of 110286. The rate times 2 is the bytes per second, and the 2 after
  // it the bytes per sample.
  QByteArray file = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                    le32(kRate) + le32(kRate * 2) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) +
                    data;
  WriteBytes(Path, file);
}

void WriteAliasObject(const QString& Path, const QString& Text, int Frames) {
  // The frame range includes its last frame, hence Frames - 1: 120 frames become "frame=0,119".
  // Text is put in last and unescaped, so a percent sign in it is not taken for a place marker.
  const QString alias = QStringLiteral(
                            "[Object]\r\n[0]\r\nlayer=1\r\nframe=0,%1\r\n[0.0]\r\neffect.name=テキスト\r\n"
                            "テキスト=%2\r\n[0.1]\r\neffect.name=標準描画\r\n")
                            .arg(Frames - 1)
                            .arg(Text);
  WriteBytes(Path, alias.toUtf8());
}
