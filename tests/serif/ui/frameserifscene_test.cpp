/*
 * Checks the scene page: a tab bar with one tab per scene and a "+" at the end, above the list of
 * the selected scene's lines. A test fills Scenes, calls Show to hand the lists to the page, then
 * acts on the tabs, the popup or the line list. Edits reach "Scene.ini" by two ways: through
 * OnChange, which the fixture counts and answers with a save, or written by the page itself, which
 * leaves the count alone. So the tests compare the list in memory, the tab captions, the file read
 * afresh and the number of changes. The last test covers the order in which page and lists may be
 * destroyed.
 */
#include "serif/ui/frameserifscene.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "controls/tabcontroledit.h"
#include "controls/widgettestutil.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifdescribe.h"
#include "serif/serifsceneitem.h"
#include "serif/serifwatcheritem.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/frameserifscenetab.h"
#include "serif/ui/serifscenemsglistbox.h"
#include "serifuitest.h"

namespace {

TEST(SceneNames, ANewSceneFollowsTheLastOne) {
  // A last name made of digits is raised by one and padded to two places: "7" gives "08", "09"
  // gives "10", "99" gives "100". Other names fall back to the default name, and so do numbers
  // that cannot be raised: 9223372036854775807 is the largest signed 64-bit value, so adding one
  // would overflow, and the twenty nines do not fit at all.
  const struct {
    QStringList Names;
    QString Next;
  } cases[] = {{{}, "01"},
               {{"01", "02"}, "03"},
               {{"09"}, "10"},
               {{"99"}, "100"},
               {{"7"}, "08"},
               {{"03", "01"}, "02"},  // only the last counts
               {{"Intro"}, "新シーン"},
               {{"新シーン"}, "新シーン"},
               {{""}, "新シーン"},
               {{"1.5"}, "新シーン"},
               {{"9223372036854775807"}, "新シーン"},
               {{"99999999999999999999"}, "新シーン"}};
  for (const auto& c : cases) {
    TSerifSceneList scenes;
    for (const QString& name : c.Names) scenes.AddNew()->SetName(name);
    EXPECT_EQ(NextSceneName(scenes), c.Next) << c.Names.join(u',').toStdString();
  }
}

// The scene page over a project folder whose "Scene.ini" the owner writes
// on every change, as the window does.
class ScenePage : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  // Initialised from Dir, so it must stay declared after it. Page stands after the lists it points
  // to and is therefore destroyed before them.
  QString Folder = Dir.path() + u'/';
  TSerifSceneList Scenes;
  TSerifCharaList Cast;
  TSerifWatcherList Watchers;
  TSerifConfigItem Config;
  TFrameSerifScene Page;
  // Counts calls of OnChange, not writes to the file: the first scene of an empty project and a
  // flush are written without it.
  int Changes = 0;
  QStringList Asked;
  bool Answer = true;

  void SetUp() override {
    Scenes.SetFilename(Folder + QStringLiteral("Scene.ini"));
    Page.OnChange = [this](QObject*) {
      ++Changes;
      Scenes.SaveToFile();
    };
    // Replaces the question to the user: the text is kept in Asked, and Answer decides whether the
    // delete goes on.
    Page.SceneTab()->Confirm = [this](const QString& Caption) {
      Asked << Caption;
      return Answer;
    };
    Page.resize(400, 500);
  }
  // Touches just the list in memory; tabs and file know nothing of it until Show or a save. The
  // one line of a scene carries the scene's name, so ShownLine tells which scene is on view.
  void AddScenes(const QStringList& Names) {
    for (const QString& name : Names) {
      TSerifSceneItem* scene = Scenes.AddNew();
      scene->SetName(name);
      scene->Msgs().AddNew()->SetVoice(name + QStringLiteral("の行"));
    }
  }
  void Show() { Page.ShowList(Folder, &Scenes, &Cast, &Watchers, &Config); }
  TTabControlEdit* Tabs() { return Page.SceneTab()->Tab(); }
  QStringList Captions() {
    QStringList captions;
    for (int i = 0; i < Tabs()->count(); ++i) captions << Tabs()->tabText(i);
    return captions;
  }
  QStringList Names() const {
    QStringList names;
    for (const TSerifSceneItem* scene : Scenes) names << scene->Name();
    return names;
  }
  // Reads through a separate list, so a change that was made in memory but not saved shows up as a
  // difference.
  QStringList OnDisk() const {
    TSerifSceneList read;
    read.SetFilename(Scenes.Filename());
    read.LoadFromFile();
    QStringList names;
    for (const TSerifSceneItem* scene : read) names << scene->Name();
    return names;
  }
  // One notch of the wheel towards the user: the next tab.
  void WheelBack() {
    // The angle delta is in eighths of a degree: 120 is one notch of 15 degrees, and a negative y
    // turns towards the user.
    QWheelEvent back(QPointF(5, 5), Tabs()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Tabs(), &back);
  }
  QString ShownLine() {
    return Page.SceneMsg()->Lbox()->count() ? Page.SceneMsg()->Lbox()->item(0)->text() : QString();
  }
};

TEST_F(ScenePage, AProjectWithoutScenesGetsSceneOneWrittenAtOnce) {
  Show();
  EXPECT_EQ(Names(), QStringList({"01"}));
  EXPECT_EQ(OnDisk(), QStringList({"01"}));
  EXPECT_EQ(Captions(), QStringList({"01", "+"}));
  EXPECT_EQ(Page.SelectScene(), Scenes.GetScenes(0));
  // The page wrote the file itself; had it gone through OnChange, the count would be 1.
  EXPECT_EQ(Changes, 0);
}

TEST_F(ScenePage, ThePlusTabAddsANamedSceneAndShowsIt) {
  AddScenes({"01", "02"});
  Show();
  EXPECT_EQ(Tabs()->currentIndex(), 1);  // the last scene
  EXPECT_EQ(ShownLine(), QStringLiteral("02の行"));
  Tabs()->setCurrentIndex(2);  // "+"
  EXPECT_EQ(Names(), QStringList({"01", "02", "03"}));
  EXPECT_EQ(Captions(), QStringList({"01", "02", "03", "+"}));
  // The new scene takes the place of "+" at index 2 and "+" moves on to 3, so the index is the
  // same before and after.
  EXPECT_EQ(Tabs()->currentIndex(), 2);
  EXPECT_EQ(Page.SelectScene(), Scenes.GetScenes(2));
  EXPECT_EQ(Page.SceneMsg()->Lbox()->count(), 0);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(OnDisk(), QStringList({"01", "02", "03"}));

  Tabs()->setCurrentIndex(0);
  EXPECT_EQ(ShownLine(), QStringLiteral("01の行"));
  // Going to another scene is no edit, so nothing is reported.
  EXPECT_EQ(Changes, 1);
}

TEST_F(ScenePage, DeletingAsksAndKeepsTheLastSceneAndMovesTheSelection) {
  AddScenes({"A", "B", "C"});
  Show();
  // The last scene: the one before it is selected.
  Page.SceneTab()->MenuDeleteClick();
  EXPECT_EQ(Asked, QStringList({"「C」を削除しますか？\nシーンのセリフもすべて消えます。"}));
  EXPECT_EQ(Names(), QStringList({"A", "B"}));
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  EXPECT_EQ(ShownLine(), QStringLiteral("Bの行"));
  EXPECT_EQ(OnDisk(), QStringList({"A", "B"}));
  // The first: the new first is selected.
  Tabs()->setCurrentIndex(0);
  Page.SceneTab()->MenuDeleteClick();
  EXPECT_EQ(Names(), QStringList({"B"}));
  EXPECT_EQ(Page.SelectScene(), Scenes.GetScenes(0));
  EXPECT_EQ(ShownLine(), QStringLiteral("Bの行"));
  // The last remaining scene stays, and nothing is asked.
  Page.SceneTab()->MenuDeleteClick();
  EXPECT_EQ(Names(), QStringList({"B"}));
  // Two questions for three delete clicks: the one on the last remaining scene was turned down
  // before asking.
  EXPECT_EQ(Asked.size(), 2);
  // A "no" keeps the scene.
  AddScenes({"C"});
  // Shown again because the scene was added behind the page's back. This also selects the last
  // scene, so the delete below is aimed at C.
  Show();
  Answer = false;
  Page.SceneTab()->MenuDeleteClick();
  EXPECT_EQ(Names(), QStringList({"B", "C"}));
  EXPECT_EQ(Captions(), QStringList({"B", "C", "+"}));
}

TEST_F(ScenePage, ScenesMoveBetweenTheFirstAndTheLastButNeverPastPlus) {
  AddScenes({"A", "B", "C"});
  Show();
  Page.SceneTab()->MenuDownClick();  // C is last: stays
  EXPECT_EQ(Names(), QStringList({"A", "B", "C"}));
  EXPECT_EQ(Changes, 0);
  // C goes from index 2 to 1 and stays selected, which lets the two clicks below carry on with the
  // same scene.
  QTest::keyClick(Tabs(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Names(), QStringList({"A", "C", "B"}));
  EXPECT_EQ(Captions(), QStringList({"A", "C", "B", "+"}));
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  EXPECT_EQ(Changes, 1);
  Page.SceneTab()->MenuUpClick();
  Page.SceneTab()->MenuUpClick();  // first: stays
  EXPECT_EQ(Names(), QStringList({"C", "A", "B"}));
  EXPECT_EQ(Tabs()->currentIndex(), 0);
  // One change for the key and one for the first click; a move that has nowhere to go reports
  // nothing and saves nothing.
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(OnDisk(), QStringList({"C", "A", "B"}));
  // "+" does not move.
  Tabs()->setCurrentIndex(2);
  // The wheel is the way onto "+" here, since setCurrentIndex(3) would add a scene instead of
  // resting there.
  WheelBack();
  ASSERT_EQ(Tabs()->currentIndex(), 3);
  Page.SceneTab()->MenuUpClick();
  EXPECT_EQ(Captions(), QStringList({"C", "A", "B", "+"}));
}

// The popup's items act on the selected scene, so a right click selects the
// scene it is on first: the question names the scene the user pointed at.
// "+" is not selected by it (that would add a scene), nor is another tab
// while a name is being edited.
TEST_F(ScenePage, ARightClickSelectsTheSceneItIsOnBeforeThePopup) {
  AddScenes({"01", "02", "03"});
  Show();
  ASSERT_TRUE(ShowActive(Page));
  Tabs()->setCurrentIndex(0);
  QMenu* menu = Page.SceneTab()->MenuPop();
  // Returns whether the popup came up and hides it again, so that the next call starts without it.
  // The event is sent synchronously, so the selection has already changed when this returns.
  auto rightClick = [&](int Tab) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, Tabs()->tabRect(Tab).center(),
                            Tabs()->mapToGlobal(Tabs()->tabRect(Tab).center()));
    QApplication::sendEvent(Tabs(), &event);
    const bool shown = menu->isVisible();
    menu->hide();
    return shown;
  };
  ASSERT_TRUE(rightClick(2));
  EXPECT_EQ(Tabs()->currentIndex(), 2);
  EXPECT_EQ(Page.SelectScene(), Scenes.GetScenes(2));
  EXPECT_EQ(ShownLine(), QStringLiteral("03の行"));
  Page.SceneTab()->MenuDeleteClick();
  EXPECT_EQ(Asked, QStringList({"「03」を削除しますか？\nシーンのセリフもすべて消えます。"}));
  EXPECT_EQ(Names(), QStringList({"01", "02"}));

  // "複製" is grey, and says why.
  menu->popup(Tabs()->mapToGlobal(QPoint()));
  EXPECT_EQ(GreyItemHints(*menu),
            QStringList({"複製=シーンは複製できません。新しいシーンは「追加」で作れます"}));
  menu->hide();

  EXPECT_TRUE(rightClick(2));  // now "+"
  EXPECT_EQ(Names(), QStringList({"01", "02"}));
  // Deleting "03" moved the selection to "02" at index 1, and the click on "+" leaves it there.
  EXPECT_EQ(Tabs()->currentIndex(), 1);

  Tabs()->setCurrentIndex(0);
  Tabs()->EditStart();
  ASSERT_TRUE(Tabs()->Editing());
  // Whether the popup appears is left open here; what counts is that the edit and its tab survive
  // the click.
  rightClick(1);
  EXPECT_EQ(Tabs()->currentIndex(), 0);
  EXPECT_TRUE(Tabs()->Editing());
}

TEST_F(ScenePage, ARenameIsSavedAtOnce) {
  AddScenes({"A", "B"});
  Show();
  ASSERT_TRUE(ShowActive(Page));
  Tabs()->setCurrentIndex(0);
  QTest::mouseDClick(Tabs(), Qt::LeftButton, Qt::NoModifier, Tabs()->tabRect(0).center());
  // The one edit box serves for whichever tab is being renamed; it opens with the old name, and
  // Return takes over the new one.
  QLineEdit* edit = Tabs()->EditBox();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->text(), QStringLiteral("A"));
  edit->setText(QStringLiteral("冒頭"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Names(), QStringList({"冒頭", "B"}));
  EXPECT_EQ(Captions(), QStringList({"冒頭", "B", "+"}));
  EXPECT_EQ(OnDisk(), QStringList({"冒頭", "B"}));
  EXPECT_EQ(Changes, 1);

  // "+" has no name to edit.
  Tabs()->setCurrentIndex(1);
  WheelBack();
  ASSERT_EQ(Tabs()->currentIndex(), 2);
  QTest::mouseDClick(Tabs(), Qt::LeftButton, Qt::NoModifier, Tabs()->tabRect(2).center());
  EXPECT_FALSE(Tabs()->Editing());
  EXPECT_EQ(Captions(), QStringList({"冒頭", "B", "+"}));
}

TEST_F(ScenePage, TheWheelPassesOverPlusWithoutAddingAScene) {
  AddScenes({"A"});
  Show();
  WheelBack();
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  EXPECT_EQ(Names(), QStringList({"A"}));
  // With "+" current there is no selected scene, so callers must be ready for null.
  EXPECT_EQ(Page.SceneTab()->GetSelectSeen(), nullptr);
}

TEST_F(ScenePage, WaitingKeyEditsAreWrittenBeforeAnotherProjectIsShown) {
  AddScenes({"A"});
  Show();
  TFrameSerifSceneMsg* lines = Page.SceneMsg();
  // The key acts on the current row, so one has to be chosen first.
  lines->Lbox()->setCurrentRow(0);
  QTest::keyClick(lines->Lbox(), '!');
  // The key has changed the voice in memory, but the file is still to follow. Without this check
  // the test could pass with nothing waiting.
  ASSERT_TRUE(lines->SavePending());

  TSerifSceneList other;
  QTemporaryDir otherDir;
  other.SetFilename(otherDir.filePath(QStringLiteral("Scene.ini")));
  // Switching has to write the old list to its own file before the page lets go of it; otherwise
  // the edit would be lost or land in the other project.
  Page.ShowList(otherDir.path() + u'/', &other, &Cast, &Watchers, &Config);
  EXPECT_FALSE(lines->SavePending());
  TSerifSceneList read;
  read.SetFilename(Scenes.Filename());
  read.LoadFromFile();
  EXPECT_EQ(read.GetScenes(0)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("Aの行！"));
  EXPECT_EQ(Changes, 0);  // written straight into the old project's file
  EXPECT_EQ(other.GetScenes(0)->Name(), QStringLiteral("01"));

  // The same before a close.
  lines->Lbox()->setCurrentRow(-1);
  Page.ShowList(Folder, &Scenes, &Cast, &Watchers, &Config);
  lines->Lbox()->setCurrentRow(0);
  // The line already ends in "！" from the first key, and a second one takes it away again, so the
  // file is expected to hold the plain text.
  QTest::keyClick(lines->Lbox(), '!');
  Page.FlushChanges();
  read.LoadFromFile();
  EXPECT_EQ(read.GetScenes(0)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("Aの行"));
}

TEST_F(ScenePage, ImportsAndReBreaksReachOnlyTheShownScene) {
  AddScenes({"A", "B"});
  Scenes.GetScenes(0)->Msgs().GetMsgs(0)->SetVoice(QStringLiteral("あいうえお"));
  Scenes.GetScenes(1)->Msgs().GetMsgs(0)->SetVoice(QStringLiteral("かきくけこ"));
  Show();
  Page.SetLinePosition(2);
  // Position 2 puts the break after the second character. Show selected the last scene, B, so A
  // keeps its text.
  EXPECT_EQ(Scenes.GetScenes(1)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("かき\r\nくけこ"));
  EXPECT_EQ(Scenes.GetScenes(0)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("あいうえお"));

  TSerifSceneMsgList imported;
  imported.AddNew()->SetVoice(QStringLiteral("新"));
  EXPECT_TRUE(Page.AddsMsg(imported));
  EXPECT_EQ(Scenes.GetScenes(1)->Msgs().Count(), 2);
  EXPECT_EQ(Page.SceneMsg()->Lbox()->count(), 2);

  // A page that was given no lists has no scene to add to and answers false.
  TFrameSerifScene empty;
  EXPECT_FALSE(empty.AddsMsg(imported));
}

}  // namespace

namespace {

TEST(ScenePageLifetime, ThePageAndTheProjectListsGoInEitherOrder) {
  // Both orders must work, because the page has bare pointers to lists it does not own. In the
  // second round it outlives the scenes and the cast while an edit is still waiting to be saved.
  for (bool pageFirst : {true, false}) {
    auto scenes = std::make_unique<TSerifSceneList>();
    auto cast = std::make_unique<TSerifCharaList>();
    auto watchers = std::make_unique<TSerifWatcherList>();
    auto config = std::make_unique<TSerifConfigItem>();
    auto page = std::make_unique<TFrameSerifScene>();
    int changes = 0;
    page->OnChange = [&](QObject*) { ++changes; };
    scenes->AddNew()->Msgs().AddNew()->SetVoice(QStringLiteral("x"));
    page->ShowList(QStringLiteral("/nowhere/"), scenes.get(), cast.get(), watchers.get(), config.get());
    page->SceneMsg()->Lbox()->setCurrentRow(0);
    QTest::keyClick(page->SceneMsg()->Lbox(), '?');  // a save waits
    if (pageFirst) {
      page.reset();
      scenes.reset();
    } else {
      scenes.reset();
      cast.reset();
      page.reset();
    }
    // Runs the event loop briefly so that events already posted are delivered before the count is
    // read.
    QTest::qWait(10);
    EXPECT_EQ(changes, 0);
  }
}

}  // namespace
