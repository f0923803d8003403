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

// "[世界](せかい)は広い" on row 0, its groups one second each from 1 s, and
// "あい" on row 1 following no track, shown from 1 s to 3 s.
void MakeCaptions(TMusicLyricTelop& Doc) {
  Doc.LoadFromStrings({});  // the default style and row setting
  Doc.UpdateFromLyrics({"[世界](せかい)は広い", "あい"});
  for (int i = 0; i < 4; ++i) {
    Doc.Syncs().GetGroups(i)->SetStartSec(1 + i);
    Doc.Syncs().GetGroups(i)->SetEndSec(2 + i);
  }
  TMusicLyricTelopItem& still = *Doc.Lines().GetLines(1);
  still.SetTrackIndex(TMusicLyricTelopItem::NoTrack);
  still.SetRow(1);
  still.Groups().GetGroups(0)->SetStartSec(1);
  still.Groups().GetGroups(0)->SetEndSec(2);
  still.Groups().GetGroups(1)->SetStartSec(2);
  still.Groups().GetGroups(1)->SetEndSec(3);
  Doc.UpdateTime();
}

// The area the lyric (or ruby) pictures of a group cover.
QRect GroupArea(const TMusicLyricTelopGroupItem& Group, bool Rubi = false) {
  QRect area;
  for (const TMusicLyricTelopWordItem* w : Rubi ? Group.Rubis() : Group.Lyrics())
    area |= QRect(w->X(), w->Y(), w->Width(), w->Height());
  return area;
}

QImage BlackFrame() {
  QImage frame(1920, 1080, QImage::Format_RGB32);
  frame.fill(Qt::black);
  return frame;
}

TEST(LyricFrame, CaptionsWipeWithTheSongAndStillLinesStayStill) {
  TMusicLyricTelop doc;
  MakeCaptions(doc);
  QImage frame = BlackFrame();
  DrawLyricTelopFrame(frame, doc, 2.5);
  const TMusicLyricTelopItem& sung = *doc.Lines().GetLines(0);
  const TMusicLyricTelopItem& still = *doc.Lines().GetLines(1);
  EXPECT_TRUE(sung.MakedBitmap());
  EXPECT_TRUE(still.MakedBitmap());
  // Sung words in the after colour, the word being sung in both, the rest before.
  const QRect world = GroupArea(*sung.Groups().GetGroups(0));
  const QRect ha = GroupArea(*sung.Groups().GetGroups(1));
  const QRect hiro = GroupArea(*sung.Groups().GetGroups(2));
  EXPECT_GT(CountColor(frame, kCyan, world), 100);
  EXPECT_EQ(CountColor(frame, kWhite, world), 0);
  EXPECT_GT(CountColor(frame, kCyan, GroupArea(*sung.Groups().GetGroups(0), true)), 50);
  EXPECT_GT(CountColor(frame, kCyan, ha), 20);
  EXPECT_GT(CountColor(frame, kWhite, ha), 20);
  EXPECT_GT(CountColor(frame, kWhite, hiro), 100);
  EXPECT_EQ(CountColor(frame, kCyan, hiro), 0);
  // The pictures stand on the bottom edge, the still line one row higher,
  // the ruby right on top of its word and centred over it.
  EXPECT_EQ(world.bottom(), 1079);
  EXPECT_EQ(GroupArea(*still.Groups().GetGroups(0)).bottom(), 979);
  const QRect ruby = GroupArea(*sung.Groups().GetGroups(0), true);
  EXPECT_EQ(ruby.bottom() + 1, world.top());
  EXPECT_LE(std::abs((ruby.left() + ruby.right()) - (world.left() + world.right())), 2);
  // The still line: before colour only; the line is centred on the frame.
  const QRect stillArea = GroupArea(*still.Groups().GetGroups(0)) | GroupArea(*still.Groups().GetGroups(1));
  EXPECT_GT(CountColor(frame, kWhite, stillArea), 100);
  EXPECT_EQ(CountColor(frame, kCyan, stillArea), 0);
  EXPECT_LE(std::abs(stillArea.left() + stillArea.right() + 1 - 1920), 1);
  // Outside the pictures the frame stays black; inside them the text
  // background is 0x010101.
  const QRect all = world | ha | hiro | GroupArea(*sung.Groups().GetGroups(3)) | ruby | stillArea;
  EXPECT_EQ(CountColor(frame, qRgb(0, 0, 0)) - CountColor(frame, qRgb(0, 0, 0), all),
            1920 * 1080 - all.width() * all.height());
  EXPECT_GT(CountColor(frame, kBackground, world), world.width() * world.height() / 4);
}

TEST(LyricFrame, NothingOutsideTheLinesTimes) {
  TMusicLyricTelop doc;
  MakeCaptions(doc);
  // Shown from 1 s - 1 s before the first group to 5 s + 0.2 s, that end excluded.
  for (double sec : {-1.0, -0.01, 5.2, 60.0}) {
    QImage frame = BlackFrame();
    DrawLyricTelopFrame(frame, doc, sec);
    EXPECT_EQ(frame, BlackFrame()) << sec;
  }
}

TEST(LyricFrame, StillLinesAreDrawnAfterAReload) {
  TMusicLyricTelop doc;
  MakeCaptions(doc);
  QStringList file;
  doc.SaveToStrings(file);
  TMusicLyricTelop reloaded;
  reloaded.LoadFromStrings(file);
  QImage before = BlackFrame(), after = BlackFrame();
  DrawLyricTelopFrame(before, doc, 2.5);
  DrawLyricTelopFrame(after, reloaded, 2.5);
  EXPECT_EQ(after, before);
  const TMusicLyricTelopItem& still = *reloaded.Lines().GetLines(1);
  ASSERT_TRUE(still.MakedBitmap());
  EXPECT_GT(CountColor(after, kWhite, GroupArea(*still.Groups().GetGroups(0))), 100);
}

TEST(LyricFrame, LinesAreLaidOutOnceUntilReset) {
  TMusicLyricTelop doc;
  MakeCaptions(doc);
  QImage frame = BlackFrame();
  DrawLyricTelopFrame(frame, doc, 1.5);
  const TMusicLyricTelopWordItem& first = *doc.Lines().First()->Groups().First()->Lyrics().First();
  const qint64 picture = first.BitmapBefore().cacheKey();
  // A style change alone keeps the pictures made.
  doc.Styles().First()->SetColorBefore(0x0000FF);  // red
  DrawLyricTelopFrame(frame, doc, 1.6);
  EXPECT_EQ(first.BitmapBefore().cacheKey(), picture);
  doc.ResetLyricBitmap();
  EXPECT_FALSE(doc.Lines().First()->MakedBitmap());
  frame = BlackFrame();
  DrawLyricTelopFrame(frame, doc, 1.0);
  EXPECT_NE(first.BitmapBefore().cacheKey(), picture);
  EXPECT_GT(CountColor(frame, qRgb(255, 0, 0)), 100);
  EXPECT_EQ(CountColor(frame, kWhite), 0);
}

}  // namespace
