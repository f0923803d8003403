// The music preview window on a clock the tests move: the label, slider and
// picture-rectangle tables, playback (no drift, frames at most 60 a second,
// pause and resume), the step buttons, the fitted picture on a grabbed
// image, and the bounds file.
#include "music/ui/formmusicpreview.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>
#include <climits>
#include <vector>

#include "music/aviutl2render.h"
#include "music/ui/musicpreviewpaintbox.h"
#include "music/ui/musicpreviewwindow.h"
#include "persistence/appfolder.h"
#include "support/testdatafolder.h"

namespace {

// A frame source that fills its picture with one colour and records the
// times it was asked for.
class TRecordingRender : public TAviUtl2Render {
 public:
  explicit TRecordingRender(QColor Color = Qt::red) { Canvas().fill(Color); }
  void Render(double Sec) override { Secs.push_back(Sec); }
  std::vector<double> Secs;
};

struct TFakeClock {
  std::int64_t Ns = 0;
  TMMTimerClock Clock() {
    return TMMTimerClock([this] { return Ns; }, 1000000000);
  }
};

struct TPreview : ::testing::Test {
  TTestDataFolder Data;
  TFakeClock Fake;
  TRecordingRender Render;
  std::unique_ptr<TFormMusicPreview> Form;
  void SetUp() override {
    Form = std::make_unique<TFormMusicPreview>(nullptr, Fake.Clock());
    Form->SetRender(&Render);
    Form->SetMaxSec(60);
  }
  // One playback tick after Ms milliseconds.
  void TickAfter(double Ms) {
    Fake.Ns += std::int64_t(Ms * 1000000);
    Form->Timer()->Tick();
  }
};

TEST(MusicPreviewText, LabelAndSlider) {
  struct TLabel {
    std::uint32_t Ms;
    const char* Text;
  };
  for (const TLabel& c : {TLabel{0, "00:00:000"}, TLabel{83456, "01:23:456"}, TLabel{59999, "00:59:999"},
                          TLabel{3600000, "60:00:000"}, TLabel{UINT32_MAX, "71582:47:295"}})
    EXPECT_EQ(MusicPreviewTimeText(c.Ms), QString::fromLatin1(c.Text)) << c.Ms;

  struct TSlider {
    std::uint32_t Ms;
    int Position;
  };
  // 30 steps a second, halves to even: 50 ms is 1.5 steps, 150 ms 4.5.
  for (const TSlider& c : {TSlider{0, 0}, TSlider{1000, 30}, TSlider{50, 2}, TSlider{150, 4}, TSlider{17, 1},
                           TSlider{UINT32_MAX, 128849019}})
    EXPECT_EQ(MusicPreviewSliderFromMs(c.Ms), c.Position) << c.Ms;
  for (const TSlider& c : {TSlider{1000, 30}, TSlider{33, 1}, TSlider{67, 2}, TSlider{0, -5}})
    EXPECT_EQ(MusicPreviewMsFromSlider(c.Position), c.Ms) << c.Position;
}

TEST(MusicPreviewPaintBox, PictureRectangle) {
  struct TCase {
    const char* What;
    QSize Client, Picture;
    QRect Rect;
  };
  const TCase cases[] = {
      {"wide client: full width, centred vertically", {624, 400}, {1920, 1080}, {0, 24, 624, 351}},
      {"tall client: full width, centred vertically", {300, 600}, {1920, 1080}, {0, 215, 300, 169}},
      {"wider than the picture's shape", {1000, 270}, {1920, 1080}, {260, 0, 480, 270}},
      {"empty picture", {624, 400}, {0, 0}, {}},
      {"empty client", {0, 0}, {1920, 1080}, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(PreviewPictureRect(c.Client, c.Picture), c.Rect) << c.What;
}

TEST_F(TPreview, SliderMaximumAndPosition) {
  struct TCase {
    double MaxSec;
    int Maximum;
  };
  for (const TCase& c : {TCase{200.5, 6015}, TCase{0, 0}, TCase{-3, 0}, TCase{1e300, INT_MAX}}) {
    Form->SetMaxSec(c.MaxSec);
    EXPECT_EQ(Form->TrackBar1()->maximum(), c.Maximum) << c.MaxSec;
  }
  Form->SetMaxSec(100);
  Render.Secs.clear();
  Form->SetPositionSec(83.456);
  EXPECT_EQ(Form->PositionMs(), 83456u);
  EXPECT_EQ(Form->PanelTime()->text(), "01:23:456");
  EXPECT_EQ(Form->TrackBar1()->value(), 2504);
  ASSERT_EQ(Render.Secs.size(), 1u);  // the slider moved by the program shows nothing twice
  EXPECT_DOUBLE_EQ(Render.Secs.back(), 83.456);
  Form->SetPositionSec(-2);
  EXPECT_EQ(Form->PositionMs(), 0u);

  // The user moves the slider: 30 steps a second.
  Form->TrackBar1()->setValue(61);
  EXPECT_EQ(Form->PositionMs(), 2033u);
  EXPECT_DOUBLE_EQ(Render.Secs.back(), 2.033);
  EXPECT_EQ(Form->PanelTime()->text(), "00:02:033");
}

// Ten seconds of ticks that are never a whole number of milliseconds end
// on 10.000 s, and the picture followed at 60 frames a second.
TEST_F(TPreview, PlaybackKeepsToTheClock) {
  Form->PanelPlayClick();
  EXPECT_TRUE(Form->Playing());
  Render.Secs.clear();
  for (int i = 0; i < 1886; ++i) TickAfter(5.3);  // 9,995.8 ms
  TickAfter(4.2);
  EXPECT_EQ(Form->PositionMs(), 10000u);
  EXPECT_EQ(Form->PanelTime()->text(), "00:10:000");
  EXPECT_EQ(Form->TrackBar1()->value(), 300);
  EXPECT_DOUBLE_EQ(Render.Secs.back(), 10.0);
  EXPECT_EQ(Render.Secs.size(), 601u);  // frames 0 to 600 of the 60-a-second grid

  const std::uint32_t before = Form->PositionMs();
  TickAfter(0);  // a tick on the same instant
  EXPECT_EQ(Form->PositionMs(), before);
}

// The clock never runs on past the song: the tick that crosses its end
// stops playback there, as "■" would, and "▶" then plays it from the start.
TEST_F(TPreview, PlaybackStopsAtTheSongsEnd) {
  Form->SetMaxSec(11.4);
  Form->SetPositionSec(11.3);
  Form->PanelPlayClick();
  TickAfter(50);
  EXPECT_TRUE(Form->Playing());
  EXPECT_EQ(Form->PositionMs(), 11350u);
  Render.Secs.clear();
  TickAfter(80);
  EXPECT_FALSE(Form->Playing());
  EXPECT_EQ(Form->PositionMs(), 11400u);
  EXPECT_EQ(Form->PanelTime()->text(), "00:11:400");
  EXPECT_EQ(Form->TrackBar1()->value(), Form->TrackBar1()->maximum());
  ASSERT_FALSE(Render.Secs.empty());
  EXPECT_DOUBLE_EQ(Render.Secs.back(), 11.4);  // the last picture is the song's end
  Form->Timer()->Tick();                       // a late event of the stopped timer
  TickAfter(1000);
  EXPECT_EQ(Form->PositionMs(), 11400u);

  Form->PanelPlayClick();
  EXPECT_EQ(Form->PositionMs(), 0u);
  TickAfter(20);
  EXPECT_TRUE(Form->Playing());
  EXPECT_EQ(Form->PositionMs(), 20u);

  // A song made shorter while it plays stops at its new end.
  Form->SetPositionSec(9);
  Form->SetMaxSec(5);
  TickAfter(20);
  EXPECT_FALSE(Form->Playing());
  EXPECT_EQ(Form->PositionMs(), 5000u);
  EXPECT_EQ(Form->TrackBar1()->value(), 150);
}

TEST_F(TPreview, PauseAndResumeMeasureFromThePress) {
  Form->PanelPlayClick();
  TickAfter(5);
  TickAfter(5);
  Fake.Ns += 3000000;  // 3 ms after the last tick
  Render.Secs.clear();
  Form->PanelStopClick();
  EXPECT_FALSE(Form->Playing());
  EXPECT_EQ(Form->PositionMs(), 10u);  // the 3 ms after the last tick are not played
  ASSERT_EQ(Render.Secs.size(), 1u);   // the frame where it stopped
  Form->Timer()->Tick();               // a late event of the stopped timer
  EXPECT_EQ(Form->PositionMs(), 10u);

  Fake.Ns += 60000000000;  // a minute of pause
  Form->PanelPlayClick();
  TickAfter(7);  // measured from the press
  EXPECT_EQ(Form->PositionMs(), 17u);
  Form->PanelStopClick();
  Form->PanelStopClick();  // stopping twice shows nothing more
}

TEST_F(TPreview, StepButtons) {
  Form->show();
  Form->SetPositionSec(0.05);
  Form->SetBtnType(TFormMusicPreviewButtonType::btLeft);
  Form->TimerMouseDownTimer();
  EXPECT_EQ(Form->PositionMs(), 17u);
  Form->TimerMouseDownTimer();
  EXPECT_EQ(Form->PositionMs(), 17u);  // 17 is not above 32: it stays
  Form->SetBtnType(TFormMusicPreviewButtonType::btRight);
  Form->TimerMouseDownTimer();
  Form->TimerMouseDownTimer();
  EXPECT_EQ(Form->PositionMs(), 83u);
  EXPECT_EQ(Form->PanelTime()->text(), "00:00:083");
  EXPECT_EQ(Form->TrackBar1()->value(), 2);

  // The buttons themselves: only "←" steps back, only "→" forward (a step
  // at the press, undone here by the other button); "▶" and "■" step nowhere.
  struct TCase {
    QPushButton* Button;
    TFormMusicPreviewButtonType Held;
  };
  for (const TCase& c : {TCase{Form->PanelLeft(), TFormMusicPreviewButtonType::btLeft},
                         TCase{Form->PanelRight(), TFormMusicPreviewButtonType::btRight},
                         TCase{Form->PanelPlay(), TFormMusicPreviewButtonType::btNil},
                         TCase{Form->PanelStop(), TFormMusicPreviewButtonType::btNil}}) {
    QTest::mousePress(c.Button, Qt::LeftButton);
    EXPECT_EQ(Form->BtnType(), c.Held) << c.Button->text().toStdString();
    QTest::mouseRelease(c.Button, Qt::LeftButton);
    EXPECT_EQ(Form->BtnType(), TFormMusicPreviewButtonType::btNil);
    Form->PanelStopClick();
  }
  // The idle refresh shows the same position again.
  Render.Secs.clear();
  Form->TimerMouseDownTimer();
  EXPECT_EQ(Form->PositionMs(), 83u);
  EXPECT_EQ(Render.Secs, std::vector<double>{0.083});
}

// A click is over long before the 100 ms repeat: the press itself steps, at
// the start of the song too; a held button repeats from the press on.
TEST_F(TPreview, EveryClickOfAStepButtonSteps) {
  Form->show();
  ASSERT_EQ(Form->PositionMs(), 0u);
  for (int i = 0; i < 3; ++i) QTest::mouseClick(Form->PanelRight(), Qt::LeftButton);
  EXPECT_EQ(Form->PositionMs(), 99u);
  EXPECT_EQ(Form->PanelTime()->text(), "00:00:099");
  QTest::mouseClick(Form->PanelLeft(), Qt::LeftButton);
  EXPECT_EQ(Form->PositionMs(), 66u);

  QTest::mousePress(Form->PanelRight(), Qt::LeftButton);
  EXPECT_EQ(Form->PositionMs(), 99u);
  EXPECT_GT(Form->TimerMouseDown()->remainingTime(), 90);  // the repeat counts from the press
  Form->TimerMouseDownTimer();
  Form->TimerMouseDownTimer();
  QTest::mouseRelease(Form->PanelRight(), Qt::LeftButton);
  Form->TimerMouseDownTimer();  // released: no more steps
  EXPECT_EQ(Form->PositionMs(), 165u);
}

// "→" stops at the song's end as "←" stops at its start, clicked or held,
// and "←" steps back from there.
TEST_F(TPreview, ForwardStopsAtTheSongsEnd) {
  Form->show();
  Form->SetMaxSec(4.0);
  Form->SetPositionSec(3.95);
  for (int i = 0; i < 5; ++i) QTest::mouseClick(Form->PanelRight(), Qt::LeftButton);
  EXPECT_EQ(Form->PositionMs(), 4000u);
  EXPECT_EQ(Form->PanelTime()->text(), "00:04:000");
  EXPECT_EQ(Form->TrackBar1()->value(), Form->TrackBar1()->maximum());
  QTest::mousePress(Form->PanelRight(), Qt::LeftButton);
  for (int i = 0; i < 10; ++i) Form->TimerMouseDownTimer();
  QTest::mouseRelease(Form->PanelRight(), Qt::LeftButton);
  EXPECT_EQ(Form->PositionMs(), 4000u);
  QTest::mouseClick(Form->PanelLeft(), Qt::LeftButton);
  EXPECT_EQ(Form->PositionMs(), 3967u);
}

// A first showing goes beside the music window (A, a 400 x 560 frame) on a
// 1280 x 1024 screen, clear of it and of the tool's other windows.
TEST(MusicPreviewPlacement, BesideTheMusicWindowWhereThereIsRoom) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize wanted(626, 466), minimum(366, 265);
  struct TCase {
    const char* Name;
    QRect Anchor;
    QList<QRect> Taken;
    QRect Expected;
  };
  const TCase cases[] = {
      {"right, full size", QRect(40, 100, 400, 560), {}, QRect(440, 100, 626, 466)},
      {"right, cut to the room", QRect(440, 200, 400, 560), {}, QRect(840, 200, 440, 466)},
      {"left when the right is too narrow", QRect(800, 200, 400, 560), {}, QRect(174, 200, 626, 466)},
      {"stacked under the first preview",
       QRect(440, 200, 400, 560),
       {QRect(840, 200, 440, 466)},
       QRect(840, 666, 440, 358)},
      {"low on the screen: moved up into it", QRect(40, 700, 400, 300), {}, QRect(440, 558, 626, 466)},
      {"no room beside: below", QRect(300, 0, 680, 500), {}, QRect(300, 500, 626, 466)},
  };
  for (const TCase& c : cases) {
    const QRect placed = PlaceBesideWindow(c.Anchor, wanted, minimum, screen, c.Taken);
    EXPECT_EQ(placed, c.Expected) << c.Name;
    EXPECT_FALSE(placed.intersects(c.Anchor)) << c.Name;
    for (const QRect& t : c.Taken) EXPECT_FALSE(placed.intersects(t)) << c.Name;
    EXPECT_TRUE(screen.contains(placed)) << c.Name;
  }
}

// 1920 x 1080 in the 624 x 400 picture area: drawn 624 x 351 at top 24,
// black above and below.
TEST_F(TPreview, PaintFitsThePictureOverBlack) {
  Form->show();
  ASSERT_EQ(Form->PaintBox()->size(), QSize(624, 400));
  QImage picture = Form->PaintBox()->grab().toImage();
  struct TSample {
    const char* What;
    int X, Y;
    QColor Color;
  };
  for (const TSample& s : {TSample{"above", 300, 23, Qt::black}, TSample{"first row", 300, 24, Qt::red},
                           TSample{"left edge", 0, 200, Qt::red}, TSample{"last row", 300, 374, Qt::red},
                           TSample{"below", 300, 375, Qt::black}})
    EXPECT_EQ(picture.pixelColor(s.X, s.Y), s.Color) << s.What;
  Form->SetRender(nullptr);
  picture = Form->PaintBox()->grab().toImage();
  EXPECT_EQ(picture.pixelColor(300, 200), QColor(Qt::black));
}

TEST_F(TPreview, BoundsFileAndClosingOnlyHides) {
  const QString file = GetAppSubFolder("Music") + "PreviewWindow.ini";
  Form->show();
  Form->SetPositionSec(12);
  Form->PanelPlayClick();
  Form->resize(700, 500);
  Form->close();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(Form->Playing());  // hidden: playback stops
  ASSERT_TRUE(QFileInfo::exists(file));
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  EXPECT_TRUE(text.contains("Width=700")) << text.toStdString();
  EXPECT_TRUE(text.contains("Height=500")) << text.toStdString();

  // Shown again (the same window): the stored size, back at 0 s.
  Form->resize(300, 300);
  Form->show();
  EXPECT_EQ(Form->size(), QSize(700, 500));
  EXPECT_EQ(Form->PositionMs(), 0u);
  EXPECT_TRUE(Form->TimerMouseDown()->isActive());
  Form->hide();
  EXPECT_FALSE(Form->TimerMouseDown()->isActive());
}

}  // namespace
