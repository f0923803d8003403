// Layout and drawing of caption lines with fake character pictures: solid
// blocks of known size and colour stand in for glyphs, so positions and
// wipe columns can be checked to the pixel.
#include "music/lyrictelopdraw.h"

#include <gtest/gtest.h>

#include <limits>

#include "music/musiclyrictelop.h"

namespace {

const QRgb kBefore = qRgb(200, 10, 10);
const QRgb kAfter = qRgb(10, 10, 200);
const QRgb kRubiBefore = qRgb(250, 250, 10);
const QRgb kRubiAfter = qRgb(10, 250, 250);

QImage Block(int Width, int Height, QRgb Color) {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Color);
  return image;
}

// Gives a word fake pictures of that size, as its layout would.
void Fake(TMusicLyricTelopWordItem& Word, int Width, int Height) {
  const bool rubi = Word.IsRubi();
  Word.SetBitmaps(Block(Width, Height, rubi ? kRubiBefore : kBefore),
                  Block(Width, Height, rubi ? kRubiAfter : kAfter));
  Word.SetWidth(Width);
  Word.SetHeight(Height);
}

// The frame picture of the render base: 1920 x 1080, 24-bit, black.
QImage Frame() {
  QImage frame(1920, 1080, QImage::Format_RGB888);
  frame.fill(Qt::black);
  return frame;
}

QString Positions(const TMusicLyricTelopWordList& Words) {
  QStringList out;
  for (const TMusicLyricTelopWordItem* w : Words) out.append(QStringLiteral("%1,%2").arg(w->X()).arg(w->Y()));
  return out.join(u' ');
}

// "[ab](xyz)c": lyric widths 40, 60, 50 (Extra added to c), height 100; ruby 20 x 30 each.
void MakeLine(TMusicLyricTelopItem& Line, int Extra = 0) {
  Line.SetLyric(QStringLiteral("[ab](xyz)c"));
  Line.AnalyzeLyricLine();
  TMusicLyricTelopGroupItem& word = *Line.Groups().GetGroups(0);
  Fake(*word.Lyrics().GetWords(0), 40, 100);
  Fake(*word.Lyrics().GetWords(1), 60, 100);
  for (TMusicLyricTelopWordItem* r : word.Rubis()) Fake(*r, 20, 30);
  Fake(*Line.Groups().GetGroups(1)->Lyrics().GetWords(0), 50 + Extra, 100);
}

struct TLayoutCase {
  const char* Name;
  int BaseX, BaseY, Align, Extra;
  const char* Lyrics;  // a, b | c
  const char* Rubis;
};

const TLayoutCase kLayouts[] = {
    // Width 150 centred on 960; baseline 540 + 540 = 1080; ruby 60 wide over 885..985.
    {"centred", 0, 540, 1, 0, "885,980 925,980 | 985,980", "905,950 925,950 945,950"},
    {"starts at the centre", 0, 540, 0, 0, "960,980 1000,980 | 1060,980", "980,950 1000,950 1020,950"},
    {"ends at the centre", 0, 540, 2, 0, "810,980 850,980 | 910,980", "830,950 850,950 870,950"},
    {"any other align centres", 0, 540, 7, 0, "885,980 925,980 | 985,980", "905,950 925,950 945,950"},
    {"odd width truncates", 0, 540, 1, 1, "885,980 925,980 | 985,980", "905,950 925,950 945,950"},
    {"base moves everything", 100, 0, 1, 0, "985,440 1025,440 | 1085,440", "1005,410 1025,410 1045,410"},
    // Wider than the area: the start goes negative; nothing shrinks or wraps.
    // Width 4000 gives x = 960 - 2000; the ruby centre (-1040 + -940) / 2
    // truncates towards zero.
    {"wider than the area", 0, 540, 1, 3850, "-1040,980 -1000,980 | -940,980",
     "-1020,950 -1000,950 -980,950"},
};

TEST(LyricLayout, WordPositionsByAlignment) {
  for (const TLayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.Name);
    TMusicLyricTelopItem line;
    MakeLine(line, c.Extra);
    line.LayoutWords(c.BaseX, c.BaseY, 1920, 1080, c.Align);
    EXPECT_EQ(Positions(line.Groups().GetGroups(0)->Lyrics()) + " | " +
                  Positions(line.Groups().GetGroups(1)->Lyrics()),
              c.Lyrics);
    EXPECT_EQ(Positions(line.Groups().GetGroups(0)->Rubis()), c.Rubis);
  }
}

TEST(LyricLayout, RowsStackFromTheBottom) {
  struct TRowCase {
    int Row, RowIndex, Baseline;
  };
  TMusicLyricTelopConfigRowList rows;
  rows.AddNew();
  rows.AddNew()->SetRowHeight(50);
  for (const TRowCase& c : {TRowCase{0, 0, 1080}, TRowCase{2, 0, 880}, TRowCase{2, 1, 980},
                            TRowCase{2, 9, 880}, TRowCase{-1, 0, 1180}, TRowCase{2, -3, 880}}) {
    SCOPED_TRACE(testing::Message() << "row " << c.Row << " setting " << c.RowIndex);
    TMusicLyricTelopItem line;
    MakeLine(line);
    line.SetRow(c.Row);
    line.SetRowIndex(c.RowIndex);
    line.MakeLayout(1920, 1080, &rows);
    EXPECT_EQ(line.Groups().GetGroups(1)->Lyrics().GetWords(0)->Y() + 100, c.Baseline);
  }
  // An empty row list gets a default setting; no list places nothing.
  TMusicLyricTelopConfigRowList empty;
  TMusicLyricTelopItem line;
  MakeLine(line);
  line.SetRow(1);
  line.MakeLayout(1920, 1080, nullptr);
  EXPECT_EQ(line.Groups().GetGroups(1)->Lyrics().GetWords(0)->Y(), 0);
  line.MakeLayout(1920, 1080, &empty);
  EXPECT_EQ(empty.Count(), 1);
  EXPECT_EQ(line.Groups().GetGroups(1)->Lyrics().GetWords(0)->Y(), 880);
  // Rows far beyond the frame stay near the end of the int range instead of
  // wrapping round into it.
  line.SetRow(std::numeric_limits<int>::max());
  line.MakeLayout(1920, 1080, &empty);
  EXPECT_LT(line.Groups().GetGroups(1)->Lyrics().GetWords(0)->Y(), -2'000'000'000);
  line.SetRow(std::numeric_limits<int>::min());
  line.MakeLayout(1920, 1080, &empty);
  EXPECT_GT(line.Groups().GetGroups(1)->Lyrics().GetWords(0)->Y(), 2'000'000'000);
}

TEST(LyricLayout, EmptyWordTakesNoRoom) {
  TMusicLyricTelopConfigStyleList styles;
  TMusicLyricTelopItem line;
  line.SetLyric("ab");
  line.AnalyzeLyricLine();
  TMusicLyricTelopWordItem& first = *line.Groups().GetGroups(0)->Lyrics().GetWords(0);
  first.SetText(QString());
  first.SetWidth(77);  // as a file might say
  first.LayoutAndRender(styles);
  EXPECT_EQ(first.Width(), 0);
  EXPECT_TRUE(first.BitmapBefore().isNull());
  Fake(*line.Groups().GetGroups(1)->Lyrics().GetWords(0), 50, 100);
  line.LayoutWords(0, 540, 1920, 1080, 1);
  EXPECT_EQ(line.Groups().GetGroups(1)->Lyrics().GetWords(0)->X(), 935);
}

TEST(LyricLayout, VisibleFromStartOffsetBeforeToEndOffsetAfter) {
  TMusicLyricTelopConfigRowList rows;
  TMusicLyricTelopItem line;
  MakeLine(line);
  line.Groups().GetGroups(0)->SetStartSec(5);
  line.Groups().GetGroups(1)->SetEndSec(8);
  EXPECT_FALSE(line.IsView(5, nullptr));
  for (const auto& [sec, view] : std::vector<std::pair<double, bool>>{
           {3.99, false}, {4.0, true}, {6, true}, {8.2, true}, {8.21, false}})
    EXPECT_EQ(line.IsView(sec, &rows), view) << sec;
  EXPECT_EQ(rows.Count(), 1);  // the default setting, added on demand
}

// Which colour each column of the frame shows along the row Y, from X0 to X1
// (excluded): "B" before, "A" after, "r"/"R" ruby before/after, "." black,
// compressed to runs: "B50 A50".
QString Columns(const QImage& Frame, int Y, int X0, int X1) {
  QString out;
  QChar last;
  int run = 0;
  const auto flush = [&] {
    if (run) out += (out.isEmpty() ? "" : " ") + QString(last) + QString::number(run);
  };
  for (int x = X0; x < X1; ++x) {
    const QRgb c = Frame.pixel(x, Y) | 0xFF000000;
    const QChar k = c == kBefore         ? u'B'
                    : c == kAfter        ? u'A'
                    : c == kRubiBefore   ? u'r'
                    : c == kRubiAfter    ? u'R'
                    : c == qRgb(0, 0, 0) ? u'.'
                                         : u'?';
    if (k != last) {
      flush();
      last = k;
      run = 0;
    }
    ++run;
  }
  flush();
  return out;
}

// A line of one group "[ab](x)" from 10 s to 11 s: two lyric pictures of
// 100 x 100 at (500, 900) and (600, 900), a ruby of 50 x 20 at (575, 880).
struct TWipeLine {
  TMusicLyricTelopItem Line;
  TMusicLyricTelopConfigRowList Rows;
  explicit TWipeLine(double Start = 10, double End = 11) {
    Line.SetLyric("[ab](x)");
    Line.AnalyzeLyricLine();
    TMusicLyricTelopGroupItem& g = *Line.Groups().First();
    g.SetStartSec(Start);
    g.SetEndSec(End);
    Fake(*g.Lyrics().GetWords(0), 100, 100);
    Fake(*g.Lyrics().GetWords(1), 100, 100);
    Fake(*g.Rubis().First(), 50, 20);
    Line.LayoutWords(0, 540, 1100, 1080, 1);  // places a, b at 450, 550; see the checks below
    Rows.AddNew();
  }
};

struct TWipeCase {
  double Sec;
  const char* Lyric;  // columns 440..660 at y 1000
  const char* Rubi;   // columns 515..585 at y 975
};

const TWipeCase kWipes[] = {
    {9.5, ".10 B200 .10", ".10 r50 .10"},
    {10.0, ".10 B200 .10", ".10 r50 .10"},
    {10.25, ".10 A50 B150 .10", ".10 R12 r38 .10"},
    {10.5, ".10 A100 B100 .10", ".10 R25 r25 .10"},
    {10.999, ".10 A199 B1 .10", ".10 R49 r1 .10"},
    {11.0, ".10 A200 .10", ".10 R50 .10"},
    {11.15, ".10 A200 .10", ".10 R50 .10"},
    {11.2, ".220", ".70"},  // the end of the window is excluded
    {8.99, ".220", ".70"},
};

TEST(LyricWipe, ColumnsFollowTheGroupTime) {
  TWipeLine w;
  const TMusicLyricTelopGroupItem& g = *w.Line.Groups().First();
  ASSERT_EQ(g.Lyrics().GetWords(0)->X(), 450);
  ASSERT_EQ(g.Lyrics().GetWords(1)->X(), 550);
  ASSERT_EQ(g.Lyrics().GetWords(0)->Y(), 980);
  ASSERT_EQ(g.Rubis().First()->X(), 525);
  ASSERT_EQ(g.Rubis().First()->Y(), 960);
  for (const TWipeCase& c : kWipes) {
    SCOPED_TRACE(c.Sec);
    QImage frame = Frame();
    RenderLineMotionColorLR(frame, w.Line, c.Sec, w.Rows);
    EXPECT_EQ(Columns(frame, 1000, 440, 660), c.Lyric);
    EXPECT_EQ(Columns(frame, 975, 515, 585), c.Rubi);
    // Whole columns: the top and bottom rows of the pictures agree.
    EXPECT_EQ(Columns(frame, 980, 440, 660), Columns(frame, 1079, 440, 660));
  }
}

TEST(LyricWipe, ProgressAtTheEdges) {
  EXPECT_EQ(LyricWipeProgress(10, 11, 10), 0);
  EXPECT_EQ(LyricWipeProgress(10, 11, 10.25), 0.25);
  EXPECT_EQ(LyricWipeProgress(10, 11, 11), 1);
  // A group without length switches at once when the time passes its start.
  EXPECT_EQ(LyricWipeProgress(10, 10, 10), 0);
  EXPECT_EQ(LyricWipeProgress(10, 10, 10.0001), 1);
  EXPECT_EQ(LyricWipeProgress(10, 9, 10.5), 1);  // end before start
}

TEST(LyricWipe, ZeroLengthGroupSwitchesAtOnce) {
  TWipeLine w(10, 10);
  QImage frame = Frame();
  RenderLineMotionColorLR(frame, w.Line, 10, w.Rows);
  EXPECT_EQ(Columns(frame, 1000, 450, 650), "B200");
  frame = Frame();
  RenderLineMotionColorLR(frame, w.Line, 10.001, w.Rows);
  EXPECT_EQ(Columns(frame, 1000, 450, 650), "A200");
}

TEST(LyricWipe, LineWithoutTrackNeverShowsTheAfterColour) {
  TWipeLine w;
  for (double sec : {9.0, 10.5, 11.1}) {
    QImage frame = Frame();
    RenderLineNoMotion(frame, w.Line, sec, w.Rows);
    EXPECT_EQ(Columns(frame, 1000, 450, 650), "B200") << sec;
    EXPECT_EQ(Columns(frame, 975, 525, 575), "r50") << sec;
  }
  QImage frame = Frame();
  RenderLineNoMotion(frame, w.Line, 11.2, w.Rows);
  EXPECT_EQ(Columns(frame, 1000, 450, 650), ".200");
}

TEST(LyricWipe, WordsWithoutPictures) {
  // A lyric character without an after picture ends the group's drawing
  // there; without a before picture the group's lyric draws nothing. A ruby
  // character without pictures is passed over.
  {
    TWipeLine w;
    w.Line.Groups().First()->Lyrics().GetWords(1)->SetBitmaps(Block(100, 100, kBefore), QImage());
    QImage frame = Frame();
    RenderLineMotionColorLR(frame, w.Line, 10.75, w.Rows);
    EXPECT_EQ(Columns(frame, 1000, 450, 650), "A100 .100");
    EXPECT_EQ(Columns(frame, 975, 525, 575), "R37 r13");
  }
  {
    TWipeLine w;
    w.Line.Groups().First()->Lyrics().GetWords(1)->SetBitmaps(QImage(), QImage());
    w.Line.Groups().First()->Rubis().First()->SetBitmaps(QImage(), QImage());
    QImage frame = Frame();
    RenderLineMotionColorLR(frame, w.Line, 10.75, w.Rows);
    EXPECT_EQ(Columns(frame, 0, 0, 1920), ".1920");
    EXPECT_EQ(Columns(frame, 1000, 0, 1920), ".1920");
    EXPECT_EQ(Columns(frame, 975, 0, 1920), ".1920");
  }
}

TEST(LyricWipe, EverythingOutsideTheFrameIsCut) {
  QImage frame = Frame();
  const QImage block = Block(100, 40, kBefore);
  CopyPictureColumns(frame, -30, -10, block, 0, 100);    // top-left corner
  CopyPictureColumns(frame, 1870, 1060, block, 0, 100);  // bottom-right corner
  CopyPictureColumns(frame, 900, 500, block, -50, 500);  // columns beyond the picture
  CopyPictureColumns(frame, 900, 600, block, 60, 40);    // an empty range
  const qint64 far = std::numeric_limits<qint64>::max() / 2;
  for (const auto& [x, y] : std::vector<std::pair<qint64, qint64>>{
           {-far, 0}, {far, 0}, {0, -far}, {0, far}, {std::numeric_limits<int>::min(), 0}})
    CopyPictureColumns(frame, x, y, block, 0, 100);
  EXPECT_EQ(Columns(frame, 0, 0, 1920), "B70 .1850");
  EXPECT_EQ(Columns(frame, 29, 0, 1920), "B70 .1850");
  EXPECT_EQ(Columns(frame, 30, 0, 1920), ".1920");
  EXPECT_EQ(Columns(frame, 1079, 0, 1920), ".1870 B50");
  EXPECT_EQ(Columns(frame, 1059, 0, 1920), ".1920");
  EXPECT_EQ(Columns(frame, 520, 0, 1920), ".900 B100 .920");
  EXPECT_EQ(Columns(frame, 620, 0, 1920), ".1920");
  // A picture in another format goes through the painter, with the same result.
  QImage other(20, 10, QImage::Format_ARGB32_Premultiplied);
  other.fill(kAfter);
  CopyPictureColumns(frame, 10, 700, other, 5, 15);
  EXPECT_EQ(Columns(frame, 705, 0, 40), ".15 A10 .15");
}

TEST(LyricWipe, LineFarOffTheFrameDrawsNothing) {
  TWipeLine w;
  for (TMusicLyricTelopWordItem* word : w.Line.Groups().First()->Lyrics())
    word->SetX(std::numeric_limits<int>::max() - 10);
  w.Line.Groups().First()->Rubis().First()->SetY(std::numeric_limits<int>::min());
  QImage frame = Frame();
  RenderLineMotionColorLR(frame, w.Line, 10.5, w.Rows);
  EXPECT_EQ(frame, Frame());
}

}  // namespace
