// The sync page: its key table (arrow limits, Ctrl and Shift arrows on
// groups and on lines that keep their own timing, row keys), the popup that
// sets the track of several lines, the track list that re-syncs and is
// remembered per project, and selections that never outlive a reset or a
// merge of the document (run under the address sanitizer).
#include "music/ui/framemusiclyrictelopsync.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest/QTest>

#include "controls/popupmenubuilder.h"
#include "music/musiclyrictelop.h"
#include "music/musiclyricteloplayout.h"
#include "music/musiclyricteloptrack.h"
#include "music/songdata.h"
#include "support/testdatafolder.h"

namespace {

struct TSyncPage : ::testing::Test {
  TTestDataFolder Data;
  QTemporaryDir Folder;
  TSongData Song;
  TMusicLyricTelop Doc;
  TMusicLyricTelopLayout Layout;
  std::unique_ptr<TFrameMusicLyricTelopSync> Page;

  void SetUp() override {
    Song.Info().SetDivision(480);
    Song.Tempos().AddTempo(0, 500000, 480);
    // Track 0: one note a second; track 3: one note every two seconds.
    for (int i = 0; i < 8; ++i) AddNote(0, 60 + i, i, i + 1);
    for (int i = 0; i < 4; ++i) AddNote(3, 50 + i, 2 * i, 2 * i + 2);
    Song.Rebuild();
    Doc.SetFilename(Folder.filePath("LyricTelopData.Ini"));
    Doc.UpdateFromLyrics({"あいう", "えお"});
    Page = std::make_unique<TFrameMusicLyricTelopSync>();
    Page->SetSongData(&Song);
    Page->SetLayout(&Layout);
    Page->SetLyricTelop(&Doc);
    Page->SetTrackFile(Folder.filePath("LyricTelopTrack.Ini"));
    Page->OnLyricReset = [this](QObject*) { Doc.Clear(); };
    Page->resize(400, 600);
    Page->show();
    Page->ShowLyric();
  }
  void AddNote(int Track, int Key, double Start, double End) {
    Song.Notes().AddNoteOn(Track, Key, 100, Start);
    Song.Notes().AddNoteOff(Track, Key, End);
  }
  // Keys go to the list shown: both hand them to the one table.
  QWidget* List() {
    if (Page->FrameWord() && Page->FrameWord()->isVisible()) return Page->FrameWord()->ListView();
    return Page->FrameLine()->LBoxLyric();
  }
  void Key(int KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::keyClick(List(), Qt::Key(KeyCode), Modifiers);
  }
  void Type(char Character) { QTest::keyClicks(List(), QString(QChar(Character))); }
  TMusicLyricTelopGroupItem* Group(int Index) { return Doc.Syncs().GetGroups(Index); }
  TMusicLyricTelopItem* Line(int Index) { return Doc.Lines().GetLines(Index); }
  void ClickLine(int Index) {
    QListWidget* list = Page->FrameLine()->LBoxLyric();
    list->setCurrentRow(Index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(Index)).center());
  }
};

TEST_F(TSyncPage, ShowingSyncsToTheFirstTrackAndRemembersIt) {
  EXPECT_EQ(Page->CBoxTrack()->count(), 2);
  EXPECT_EQ(Page->CBoxTrack()->itemText(1), "Track 3:");
  EXPECT_EQ(Page->TrackIndex(), 0);
  EXPECT_DOUBLE_EQ(Group(2)->StartSec(), 2);
  EXPECT_DOUBLE_EQ(Group(4)->EndSec(), 5);
  EXPECT_EQ(Page->FrameLine()->LBoxLyric()->count(), 2);

  // A track change syncs again, and the project remembers the choice.
  Page->CBoxTrack()->setCurrentIndex(1);
  EXPECT_EQ(Page->TrackIndex(), 3);
  EXPECT_DOUBLE_EQ(Group(1)->StartSec(), 2);
  EXPECT_DOUBLE_EQ(Group(3)->EndSec(), 8);
  EXPECT_TRUE(Page->TimerDelay()->isActive());
  TFrameMusicLyricTelopSync again;
  again.SetSongData(&Song);
  again.SetLyricTelop(&Doc);
  again.SetTrackFile(Folder.filePath("LyricTelopTrack.Ini"));
  again.ShowLyric();
  EXPECT_EQ(again.CBoxTrack()->currentIndex(), 1);
  EXPECT_EQ(again.TrackIndex(), 3);

  // Without a remembered track nothing is synced before one is chosen.
  TMusicLyricTelop fresh;
  fresh.UpdateFromLyrics({"かき"});
  TFrameMusicLyricTelopSync none;
  none.SetSongData(&Song);
  none.SetLyricTelop(&fresh);
  none.SetTrackFile(Folder.filePath("Other.Ini"));
  none.MakeLyricSync();
  EXPECT_EQ(none.TrackIndex(), -1);
  EXPECT_FALSE(fresh.Syncs().GetGroups(0)->Synced());
}

// "トラック" stands whole and off the edge; a named track reads with its name.
TEST_F(TSyncPage, TrackRowReadsWhole) {
  QLabel* label = Page->Panel2();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "トラック");
  EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
  EXPECT_GE(label->mapTo(Page.get(), QPoint(0, 0)).x(), 4);
  EXPECT_LE(label->geometry().right(), Page->CBoxTrack()->geometry().left());

  Song.Tracks().GetTracks(0)->SetTrackName("Vocal");
  Page->ShowLyric();
  EXPECT_EQ(Page->CBoxTrack()->itemText(0), "Track 0:Vocal");
  EXPECT_EQ(Page->CBoxTrack()->itemText(1), "Track 3:");
}

TEST_F(TSyncPage, ArrowsWalkTheGroupsWithinTheirEnds) {
  ClickLine(0);
  EXPECT_EQ(Page->WordIndex(), 0);
  Key(Qt::Key_Left);
  EXPECT_EQ(Page->WordIndex(), 0);
  for (int i = 0; i < 6; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(Page->WordIndex(), 4);
  EXPECT_EQ(Page->SelectGroupValid(), Group(4));
  Key(Qt::Key_Left);
  EXPECT_EQ(Page->SelectGroupValid(), Group(3));
}

TEST_F(TSyncPage, CtrlArrowsChangeTheScaleOfAGroupOnATrack) {
  ClickLine(0);
  Key(Qt::Key_Right, Qt::ControlModifier);  // あ takes two notes
  EXPECT_EQ(Group(0)->SyncScale(), 2);
  EXPECT_DOUBLE_EQ(Group(0)->EndSec(), 2);
  EXPECT_DOUBLE_EQ(Group(1)->StartSec(), 2);
  EXPECT_TRUE(Page->TimerDelay()->isActive());
  // After Right the line stays selected and the new group's scale changes.
  Key(Qt::Key_Right);
  Key(Qt::Key_Left, Qt::ControlModifier);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Group(1)->SyncScale(), -1);  // い shares one note with う
  EXPECT_DOUBLE_EQ(Group(1)->StartSec(), 2);
  EXPECT_DOUBLE_EQ(Group(2)->EndSec(), 3);

  // The delay timer saves the document.
  Page->TimerDelay()->setInterval(10);
  Key(Qt::Key_Right, Qt::ControlModifier);
  for (int i = 0; i < 300 && !QFileInfo::exists(Doc.Filename()); ++i) QTest::qWait(10);
  EXPECT_TRUE(QFileInfo::exists(Doc.Filename()));
}

TEST_F(TSyncPage, LinesOfTheirOwnTimingAreLengthenedAndMoved) {
  QListWidget* list = Page->FrameLine()->LBoxLyric();
  list->selectAll();
  Page->FrameLine()->BuildPopup();
  const QList<QAction*> items = Page->FrameLine()->Popup()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "同期しない");
  EXPECT_EQ(items[2]->text(), "Track 3:");
  items[0]->trigger();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Line(i)->TrackIndex(), -1);
    EXPECT_EQ(Line(i)->AnimeStyle(), 0);
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Group(i)->SyncScale(), 0);
  EXPECT_DOUBLE_EQ(Line(1)->StartSec(), 0.1);
  EXPECT_DOUBLE_EQ(Line(1)->EndSec(), 1.0);

  ClickLine(1);
  Page->MakeLyricSync();
  const double start = Line(1)->StartSec();
  const double length = Line(1)->Len();
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_NEAR(Line(1)->Len(), length + 0.1, 1e-9);
  Line(1)->SetLen(0.05);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_NEAR(Line(1)->Len(), 0.1, 1e-9);  // below 0 becomes 0.1 s
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_NEAR(Line(1)->StartSec(), start + 0.2, 1e-9);  // one press moves such a line 0.2 s
  EXPECT_NEAR(Line(1)->Len(), 0.1, 1e-9);
}

TEST_F(TSyncPage, ShiftArrowsMoveTheCharactersOfAGroupNotBelowZero) {
  Page->ToolBar1()->actions()[1]->trigger();  // "詳細"
  ASSERT_TRUE(Page->FrameWord()->isVisible());
  Page->FrameWord()->SetItemIndex(1);
  QTest::mouseClick(Page->FrameWord()->ListView()->viewport(), Qt::LeftButton, {},
                    Page->FrameWord()
                        ->ListView()
                        ->visualRect(Page->FrameWord()->ListView()->model()->index(1, 0))
                        .center());
  ASSERT_EQ(Page->SelectGroupValid(), Group(1));
  EXPECT_EQ(Page->SelectLineValid(), nullptr);
  TMusicLyricTelopWordItem* word = Group(1)->Lyrics().GetWords(0);
  word->SetStartSec(0.5);
  word->SetEndSec(0.5);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(word->StartSec(), 0);
  EXPECT_DOUBLE_EQ(word->EndSec(), 1);  // a character of no length gets one second
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(word->StartSec(), 1);
  EXPECT_DOUBLE_EQ(word->EndSec(), 2);
}

TEST_F(TSyncPage, RowKeysSetTheFocusedLinesRowWithoutLimits) {
  ClickLine(1);
  Line(1)->SetMakedBitmap(true);
  Type('5');
  EXPECT_EQ(Line(1)->Row(), 4);
  EXPECT_FALSE(Line(1)->MakedBitmap());
  Type('+');
  Type('+');
  EXPECT_EQ(Line(1)->Row(), 6);
  ClickLine(0);
  Type('-');
  EXPECT_EQ(Line(0)->Row(), -1);
  Type('1');
  EXPECT_EQ(Line(0)->Row(), 0);
}

TEST_F(TSyncPage, SelectionsAreForgottenAfterAResetAndAMerge) {
  ClickLine(1);
  ASSERT_NE(Page->SelectGroupValid(), nullptr);
  Key(Qt::Key_F5);
  EXPECT_EQ(Doc.Lines().Count(), 0);
  EXPECT_EQ(Page->SelectGroupValid(), nullptr);
  EXPECT_EQ(Page->SelectLineValid(), nullptr);
  EXPECT_EQ(Page->FrameLine()->LBoxLyric()->count(), 0);
  // Every key on the emptied document does nothing.
  for (int key : {Qt::Key_Left, Qt::Key_Right}) {
    Key(key, Qt::ControlModifier);
    Key(key, Qt::ShiftModifier);
    Key(key);
  }
  Type('+');

  Doc.UpdateFromLyrics({"さし", "すせそ"});
  Page->ShowLyric();
  ClickLine(0);
  Key(Qt::Key_Right);
  TMusicLyricTelopGroupItem* held = Page->SelectGroupValid();
  ASSERT_EQ(held, Group(1));
  // A merge frees the lines and groups the page held.
  Doc.UpdateFromLyrics({"たち"});
  EXPECT_EQ(Page->SelectLineValid(), nullptr);
  Key(Qt::Key_Right, Qt::ControlModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Type('3');
  EXPECT_EQ(Doc.Lines().Count(), 1);
}

// The page's pieces freed before it, one at a time: the page goes on without them.
TEST_F(TSyncPage, PiecesFreedFirstAreNotReached) {
  Page->PreviewShow();
  ASSERT_NE(Page->FormPreview(), nullptr);
  ASSERT_NE(Page->FormPiano(), nullptr);
  delete Page->FrameWord();
  delete Page->FormPiano();
  ClickLine(0);
  Key(Qt::Key_Right, Qt::ControlModifier);
  delete Page->FrameLine();
  Page->ShowLyric();
  Page->SetRow(1, false);
  Page->PreviewHide();
  Page.reset();
}

}  // namespace
