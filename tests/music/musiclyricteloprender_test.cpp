#include "music/musiclyricteloprender.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "captionframe.h"
#include "music/lyrictelopdraw.h"
#include "music/musiclyrictelop.h"

namespace {

int CountColor(const QImage& Image, QRgb Color) {
  int count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) count += (Image.pixel(x, y) | 0xFF000000) == Color;
  return count;
}

QImage BlackFrame() {
  QImage frame(1920, 1080, QImage::Format_RGB32);
  frame.fill(Qt::black);
  return frame;
}

// Two synced lines, one second a group from 1 s.
void MakeCaptions(TMusicLyricTelop& Doc) {
  Doc.LoadFromStrings({});
  Doc.UpdateFromLyrics({"[世界](せかい)は", "広い"});
  for (int i = 0; i < Doc.Syncs().Count(); ++i) {
    Doc.Syncs().GetGroups(i)->SetStartSec(1 + i);
    Doc.Syncs().GetGroups(i)->SetEndSec(2 + i);
  }
  Doc.Lines().GetLines(1)->SetRow(1);
  Doc.UpdateTime();
}

TEST(LyricTelopRender, EachFrameIsDrawnAfresh) {
  TMusicLyricTelop doc;
  MakeCaptions(doc);
  TMusicLyricTelopRender render;
  render.Render(2);  // no document yet: black
  EXPECT_EQ(render.Bitmap(), BlackFrame());
  render.SetLyricTelop(&doc);
  for (double sec : {1.5, 2.25, 3.9, 60.0, 2.25}) {
    SCOPED_TRACE(sec);
    render.Render(sec);
    QImage expected = BlackFrame();
    DrawLyricTelopFrame(expected, doc, sec);
    EXPECT_EQ(render.Bitmap(), expected);
  }
  EXPECT_GT(CountColor(render.Bitmap(), qRgb(0, 255, 255)), 100);  // at 2.25 s 世界 is sung
  EXPECT_EQ(render.Width(), 1920);
  EXPECT_EQ(render.Height(), 1080);
}

TEST(LyricTelopRender, LoadFromFileLoadsTheDocument) {
  QTemporaryDir dir;
  TMusicLyricTelop saved;
  MakeCaptions(saved);
  saved.SetFilename(dir.filePath("LyricTelopData.Ini"));
  saved.SaveToFile();

  TMusicLyricTelopRender render;
  EXPECT_FALSE(render.LoadFromFile(saved.Filename()));  // no document to load into
  TMusicLyricTelop doc;
  render.SetLyricTelop(&doc);
  ASSERT_TRUE(render.LoadFromFile(saved.Filename()));
  EXPECT_EQ(doc.Filename(), saved.Filename());
  ASSERT_EQ(doc.Lines().Count(), 2);
  render.Render(2.25);
  QImage expected = BlackFrame();
  DrawLyricTelopFrame(expected, saved, 2.25);
  EXPECT_EQ(render.Bitmap(), expected);
  EXPECT_FALSE(render.LoadFromFile(dir.filePath("none.Ini")));
  EXPECT_EQ(doc.Lines().Count(), 0);
}

// Two lines on the bottom row, as a song of half-second notes times them:
// 青空 0-0.5 s, に 0.5-1 s, う た う 1-2.5 s. With the default start
// offset of one second "うたう" is due from 0 s, while "青空に" is sung.
const QStringList kTwoLines = {QStringLiteral("[青空](あおぞら)に"), QStringLiteral("うたう")};

void TimeLikeNotes(TMusicLyricTelop& Doc) {
  for (int i = 0; i < Doc.Syncs().Count(); ++i) {
    Doc.Syncs().GetGroups(i)->SetStartSec(0.5 * i);
    Doc.Syncs().GetGroups(i)->SetEndSec(0.5 * (i + 1));
  }
  Doc.UpdateTime();
}

TEST(LyricTelopRender, ARowShowsTheLineWhoseTimeItIsWithItsOwnRuby) {
  QTemporaryDir dir;
  TMusicLyricTelop doc;
  doc.LoadFromStrings({});
  doc.UpdateFromLyrics(kTwoLines);
  TimeLikeNotes(doc);
  doc.SetFilename(dir.filePath("LyricTelopData.Ini"));
  doc.SaveToFile();
  // Reopened as the page does it: read, merge the same text, spread times.
  TMusicLyricTelop reopened;
  reopened.SetFilename(doc.Filename());
  ASSERT_TRUE(reopened.LoadFromFile());
  reopened.UpdateFromLyrics(kTwoLines);
  reopened.UpdateTime();

  struct TDue {
    double Sec;
    int Line;  // -1: nothing
  };
  const TDue kDue[] = {
      {0.0, 0},   // both due: the sung line, not the one announced
      {0.25, 0},  // 青 half wiped, ruby with it
      {0.9, 0},   // に being sung
      {1.0, 1},   // "うたう" begins and takes the row
      {1.1, 1},   // while "青空に" would still linger
      {2.0, 1},   // the last う being sung
      {2.6, 1},   // after its end, within the end offset
      {2.7, -1},  // nothing due
  };
  for (TMusicLyricTelop* document : {&doc, &reopened}) {
    TMusicLyricTelopRender render;
    render.SetLyricTelop(document);
    for (const TDue& due : kDue) {
      SCOPED_TRACE(testing::Message() << (document == &doc ? "typed" : "reopened") << " at " << due.Sec);
      render.Render(due.Sec);
      const QImage expected =
          due.Line < 0 ? BlackFrame() : CaptionFrameOfLineAlone(*document, due.Line, due.Sec, BlackFrame());
      EXPECT_TRUE(render.Bitmap() == expected);
      if (due.Line >= 0) EXPECT_LT(CountColor(render.Bitmap(), qRgb(0, 0, 0)), 1920 * 1080 - 500);
    }
  }
  // The ruby stands over 青空 and shows the wipe: at 0.25 s half of it is sung.
  TMusicLyricTelopRender render;
  render.SetLyricTelop(&reopened);
  render.Render(0.25);
  const TMusicLyricTelopGroupItem& sky = *reopened.Lines().GetLines(0)->Groups().First();
  const TMusicLyricTelopWordItem& firstRubi = *sky.Rubis().First();
  const TMusicLyricTelopWordItem& lastRubi = *sky.Rubis().Last();
  const QImage rubi = render.Bitmap().copy(
      firstRubi.X(), firstRubi.Y(), lastRubi.X() + lastRubi.Width() - firstRubi.X(), firstRubi.Height());
  const int sung = CountColor(rubi, qRgb(0, 255, 255));
  const int waiting = CountColor(rubi, qRgb(255, 255, 255));
  EXPECT_GT(sung, 20);
  EXPECT_GT(waiting, 20);
  EXPECT_LT(firstRubi.Y() + firstRubi.Height(), sky.Lyrics().First()->Y() + 1);
}

TEST(LyricTelopTestRender, SampleLineStillOnTheBottomRow) {
  TMusicLyricTelopConfigStyleList styles;
  TMusicLyricTelopConfigRowList rows;
  TMusicLyricTelopItem sample;
  sample.SetLyric("[歌詞](かし)の[Sample](サンプル)");
  sample.SetRow(3);  // the sample shows on the bottom row all the same
  sample.AnalyzeLyricLine();
  sample.Groups().First()->SetEndSec(5);
  TMusicLyricTelopTestRender render;
  sample.LayoutAndRender(render.Width(), render.Height(), styles, rows);
  sample.LayoutWords(0, render.Height() / 2, render.Width(), render.Height(), 1);
  render.SetLyric(&sample);
  EXPECT_EQ(render.Lyric(), &sample);
  EXPECT_GT(CountColor(render.Bitmap(), qRgb(255, 255, 255)), 500);
  EXPECT_EQ(CountColor(render.Bitmap(), qRgb(0, 255, 255)), 0);
  const TMusicLyricTelopWordItem& first = *sample.Groups().First()->Lyrics().First();
  EXPECT_EQ(first.Y() + first.Height(), 1080);
  QImage expected = BlackFrame();
  DrawLyricTelopLine(expected, sample);
  EXPECT_EQ(render.Bitmap(), expected);
  render.SetLyric(nullptr);
  EXPECT_EQ(render.Bitmap(), BlackFrame());
}

}  // namespace
