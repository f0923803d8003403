// The timing preview window: showing it centres the melody, the scroll bars
// and zoom buttons drive the shared layout, the strips paint the song and
// the selected group, and closing only hides it after storing its bounds.
#include "music/ui/formmusiclyricteloppreview.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>

#include "music/musiclyrictelop.h"
#include "music/musiclyricteloplayout.h"
#include "music/songdata.h"
#include "persistence/appfolder.h"
#include "support/testdatafolder.h"

namespace {

struct TTimingPreview : ::testing::Test {
  TTestDataFolder Data;
  TSongData Song;
  TMusicLyricTelop Doc;
  TMusicLyricTelopLayout Layout;
  std::unique_ptr<TFormMusicLyricTelopPreview> Form;

  void SetUp() override {
    Song.Info().SetDivision(480);
    Song.Tempos().AddTempo(0, 500000, 480);
    const struct {
      int Key;
      double Start, End;
    } notes[] = {{60, 0, 0.5}, {64, 0.5, 1}, {67, 1, 1.5}, {72, 5, 6}};
    for (const auto& n : notes) {
      Song.Notes().AddNoteOn(0, n.Key, 100, n.Start);
      Song.Notes().AddNoteOff(0, n.Key, n.End);
    }
    Song.Rebuild();
    Doc.LoadFromStrings({});
    Doc.UpdateFromLyrics({QStringLiteral("あい")});
    Doc.Lines().GetLines(0)->Groups().GetGroups(1)->SetStartSec(0.5);
    Doc.Lines().GetLines(0)->Groups().GetGroups(1)->SetEndSec(1);

    Form = std::make_unique<TFormMusicLyricTelopPreview>();
    Form->SetLayout(&Layout);
    Form->SetSongData(&Song);
    Form->SetLyricTelop(&Doc);
  }
};

TEST_F(TTimingPreview, ShowingCentresTheVisibleNotes) {
  Form->show();
  // 441 - 23 - 64 pixels of piano roll: eleven keys of 32.
  EXPECT_EQ(Form->PianoRoll()->height(), 354);
  EXPECT_EQ(Layout.KeyCount(), 11);
  EXPECT_EQ(Layout.Width(), 600);
  EXPECT_EQ(Form->ScrKey()->maximum(), 116);
  // Keys 60 to 67 in the first 1.8 s: 127 - 63 - 5.
  EXPECT_EQ(Form->ScrKey()->value(), 59);
  EXPECT_EQ(Layout.KeyPosition(), 59);
  EXPECT_EQ(Form->TrackIndex(), 0);
  EXPECT_EQ(Form->ScrTime()->maximum(), 60);  // the track's last note ends at 6 s

  // E4 of track 0 from 0.5 to 1 s at (127 - 64 - 59) × 32 = 128, in red.
  const QImage strip = Form->PianoRoll()->grab().toImage();
  EXPECT_EQ(strip.pixelColor(300, 150), QColor(Qt::red));
  EXPECT_EQ(strip.pixelColor(300, 100), QColor(Qt::black));

  // Scrolling the time follows the melody: only key 72 from 5 s on.
  Form->SetTickPosition(50);
  EXPECT_EQ(Layout.TickPosition(), 50);
  EXPECT_EQ(Form->ScrKey()->value(), 127 - 72 - 5);
  Form->SetTickPosition(500);  // beyond the bar: held at its end
  EXPECT_EQ(Layout.TickPosition(), 60);

  // Scrolling the keys by hand.
  Form->ScrKey()->setValue(30);
  EXPECT_EQ(Layout.KeyPosition(), 30);
}

TEST_F(TTimingPreview, ZoomButtons) {
  Form->show();
  for (int i = 0; i < 4; ++i) QTest::mouseClick(Form->BtnKeyZoomIn(), Qt::LeftButton);
  EXPECT_EQ(Layout.KeyHeight(), 46);  // step 4 and no further
  EXPECT_EQ(Form->ScrKey()->maximum(), 127 - 354 / 46);
  for (int i = 0; i < 6; ++i) QTest::mouseClick(Form->BtnKeyZoomOut(), Qt::LeftButton);
  EXPECT_EQ(Layout.KeyHeight(), 20);
  EXPECT_EQ(Form->ScrKey()->maximum(), 127 - 17);
  QTest::mouseClick(Form->BtnTimeZoomIn(), Qt::LeftButton);
  EXPECT_EQ(Layout.TickWidth(), 38);
  QTest::mouseClick(Form->BtnTimeZoomOut(), Qt::LeftButton);
  QTest::mouseClick(Form->BtnTimeZoomOut(), Qt::LeftButton);
  EXPECT_EQ(Layout.TickWidth(), 24);
}

TEST_F(TTimingPreview, SelectedGroupAndTracks) {
  Form->show();
  Form->SetSelectGroup(Doc.Syncs().GetGroups(1));
  const QImage lyric = Form->Lyric()->grab().toImage();
  EXPECT_EQ(lyric.pixelColor(310, 60), QColor(Qt::red));  // い, 0.5 to 1 s, selected
  // A track the song lacks: the strip shows no notes and the time bar stays.
  Form->SetTrackIndex(3);
  EXPECT_EQ(Form->PianoRoll()->TrackIndex(), 3);
  EXPECT_EQ(Layout.TrackIndex(), 3);
  EXPECT_EQ(Form->ScrTime()->maximum(), 60);
  EXPECT_EQ(Form->PianoRoll()->grab().toImage().pixelColor(300, 150), QColor(Qt::black));
}

TEST_F(TTimingPreview, ClosingStoresTheBoundsAndOnlyHides) {
  const QString file = GetAppSubFolder("Music") + "LyricTelopPreviewWindow.ini";
  Form->show();
  Form->resize(800, 500);
  Form->close();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(QFileInfo::exists(file));
  Form->resize(100, 100);
  Form->show();
  EXPECT_EQ(Form->size(), QSize(800, 500));
  EXPECT_EQ(Layout.Width(), 800 - 24);
}

}  // namespace
