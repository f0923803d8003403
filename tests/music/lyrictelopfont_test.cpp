// Caption pictures drawn with the machine's real fonts: Japanese text in the
// before and after colours on the 0x010101 background, never as boxes.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "music/lyricfont.h"
#include "music/lyrictelopdraw.h"
#include "music/musiclyrictelop.h"

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kCyan = qRgb(0, 255, 255);  // ColorAfter 0xFFFF00 is 0x00BBGGRR
const QRgb kBackground = qRgb(1, 1, 1);

int CountColor(const QImage& Image, QRgb Color, const QRect& Area = QRect()) {
  const QRect area = Area.isNull() ? Image.rect() : Area & Image.rect();
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += (Image.pixel(x, y) | 0xFF000000) == Color;
  return count;
}

QImage Draw(TMusicLyricTelopConfigStyle& Style, const QString& Text,
            TMusicLyricTelopConfigStyleBA Color = TMusicLyricTelopConfigStyleBA::baBefore) {
  QImage picture;
  Style.DrawLyricToBitmap(Text, Color, &picture);
  return picture;
}

TEST(LyricFont, AJapaneseFontIsInstalledAndUsed) {
  const QString family = LyricJapaneseFontFamily();
  ASSERT_FALSE(family.isEmpty()) << "no font with Japanese glyphs: scripts/install-deps installs one";
  EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese));
  // An empty style face keeps the start face backed by that font.
  TMusicLyricTelopConfigStyle style;
  Draw(style, "歌");
  EXPECT_TRUE(style.Font().families().contains(family));
}

TEST(LyricFont, KanjiAndKanaAreDrawnAsThemselvesNotAsBoxes) {
  TMusicLyricTelopConfigStyle style;
  // An unassigned code point has no glyph anywhere: whatever is drawn for it
  // is the box a missing glyph gets.
  const QImage box = Draw(style, QString(QChar(0x0378)));
  const QStringList texts = {"世", "界", "せ", "カ", "歌", "ー"};
  QList<QImage> pictures;
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QImage picture = Draw(style, text);
    ASSERT_FALSE(picture.isNull());
    EXPECT_NE(picture, box);
    EXPECT_GT(CountColor(picture, kWhite), 10);
    for (const QImage& other : pictures) EXPECT_NE(picture, other);
    pictures.append(picture);
  }
  // A face without Japanese glyphs falls back to the Japanese font.
  style.SetFontName("DejaVu Sans");
  const QImage latinFace = Draw(style, "世");
  EXPECT_NE(latinFace, Draw(style, QString(QChar(0x0378))));
  EXPECT_GT(CountColor(latinFace, kWhite), 10);
}

TEST(LyricFont, PicturesInBothColoursOnTheTextBackground) {
  TMusicLyricTelopConfigStyle style;
  const QImage before = Draw(style, "歌");
  const QImage after = Draw(style, "歌", TMusicLyricTelopConfigStyleBA::baAfter);
  ASSERT_EQ(before.size(), after.size());
  EXPECT_GE(before.height(), 96);
  EXPECT_LT(before.height(), 96 * 2);
  const int pixels = before.width() * before.height();
  EXPECT_GT(CountColor(before, kBackground), pixels / 3);
  EXPECT_GT(CountColor(before, kWhite), pixels / 20);
  EXPECT_EQ(CountColor(before, kCyan), 0);
  EXPECT_GT(CountColor(after, kCyan), pixels / 20);
  EXPECT_EQ(CountColor(after, kWhite), 0);
  EXPECT_EQ(CountColor(after, kBackground), CountColor(before, kBackground));
  // Ruby is drawn smaller, in the face of the last lyric drawing.
  QImage rubi;
  style.DrawRubiToBitmap("か", TMusicLyricTelopConfigStyleBA::baBefore, &rubi);
  EXPECT_GE(rubi.height(), 48);
  EXPECT_LT(rubi.height(), before.height());
}

TEST(LyricFont, SizesAreClamped) {
  TMusicLyricTelopConfigStyle style;
  for (int size : {0, -5, std::numeric_limits<int>::min()}) {
    style.SetSizeLyric(size);
    QImage picture(3, 3, QImage::Format_RGB32);
    style.DrawLyricToBitmap("歌", TMusicLyricTelopConfigStyleBA::baBefore, &picture);
    EXPECT_TRUE(picture.isNull()) << size;
  }
  style.SetSizeLyric(std::numeric_limits<int>::max());
  const QImage huge = Draw(style, "歌");
  ASSERT_FALSE(huge.isNull());
  EXPECT_LE(huge.height(), 2048 * 2);
  style.SetSizeLyric(2048);
  EXPECT_EQ(huge, Draw(style, "歌"));
  // However long a text a file gives a character, its picture stays bounded.
  style.SetSizeLyric(96);
  EXPECT_EQ(Draw(style, QString(5000, u'歌')).width(), LyricMaxPictureWidth);
  // A missing picture or an empty text draws nothing.
  style.DrawLyricToBitmap("歌", TMusicLyricTelopConfigStyleBA::baBefore, nullptr);
  QImage untouched(3, 3, QImage::Format_RGB32);
  untouched.fill(kWhite);
  style.DrawLyricToBitmap("", TMusicLyricTelopConfigStyleBA::baBefore, &untouched);
  EXPECT_EQ(CountColor(untouched, kWhite), 9);
}

}  // namespace
