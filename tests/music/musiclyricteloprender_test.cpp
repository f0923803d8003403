#include "music/musiclyricteloprender.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
