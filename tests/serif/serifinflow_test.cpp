/*
 * Checks the way from a watched folder into a project: a text and wave pair is noticed, imported
 * as one line, handed to OnLines, saved, and removed from the folder. HasTarget decides whether an
 * import may happen at all, and SetWatchState starts and stops the watchers of the current
 * project. Two tests drive this with a fake watch and clock, two with real files written by a
 * second thread. The last one wires in the page, the bar and a simulated editor in place of the
 * fixture's callbacks.
 */
#include "serif/serifinflow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <atomic>
#include <thread>

#include "fakewatch.h"
#include "persistence/filebytes.h"
#include "persistence/textencoding.h"
#include "serif/frameserifscene.h"
#include "serif/frameserifscenemsg.h"
#include "serif/frameserifwatcher.h"
#include "serif/serifproject.h"
#include "serif/serifscenemsglistbox.h"
#include "serifpagerig.h"

namespace {

// Hidden files are listed too, so a leftover of that kind would also fail the checks for an empty
// folder.
QStringList Entries(const QString& Folder) {
  return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A project folder, a watched folder beside it and the inflow between them.
class Inflow : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString ProjectFolder = Dir.filePath(QStringLiteral("project"));
  QString Voice = Dir.filePath(QStringLiteral("voice"));
  std::unique_ptr<TSerifProject> Project;
  TSerifInflow Route;
  QList<int> Imports;  // the line count of each import

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(ProjectFolder));
    ASSERT_TRUE(QDir().mkpath(Voice));
    Project = TSerifProject::Open(ProjectFolder);
    Project->Scenes().AddNew()->SetName(QStringLiteral("01"));
    Project->Watchers().GetWatchers(0)->SetFolder(Voice);
    Route.HasTarget = [] { return true; };
    Route.OnLines = [this](const TSerifSceneMsgList& Msgs) {
      Imports << Msgs.Count();
      // Copies each line into the first scene with Assign instead of keeping pointers into the
      // list it was passed.
      for (const TSerifSceneMsgItem* msg : Msgs) Project->Scenes().GetScenes(0)->Msgs().AddNew()->Assign(msg);
    };
  }
  void TearDown() override { Route.SetProject(nullptr); }
  void Put(const QString& Name, const QByteArray& Bytes) { WriteFileBytes(Voice + u'/' + Name, Bytes); }
};

TEST_F(Inflow, WithoutATargetSceneTheFilesStayAndTheChainEnds) {
  TFakeWatchRig rig;
  // Set before watching starts, so that the run uses the fake watch and no real folder scan.
  Project->Watchers().SetWatchFactory(rig.Factory);
  Route.SetProject(Project.get());
  Route.SetWatchState(1);
  ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  // The target goes away only after the watcher is running, so the refusal happens during the pass
  // and not at the start.
  Route.HasTarget = [] { return false; };
  Put(QStringLiteral("a.txt"), "太郎＞やあ");
  Put(QStringLiteral("a.wav"), SilentWave(0.1));
  rig.Last()->Report({Voice + QStringLiteral("/a.txt"), Voice + QStringLiteral("/a.wav")});
  rig.Clock.Advance(500);
  // No further pass is scheduled: the files wait for the next report instead of being retried on a
  // timer.
  EXPECT_FALSE(Project->Watchers().GetWatchers(0)->TimerActive());
  EXPECT_EQ(Entries(Voice), QStringList({"a.txt", "a.wav"}));
  EXPECT_TRUE(Imports.isEmpty());

  // With a scene the next burst is imported and both files are written.
  Route.HasTarget = [] { return true; };
  rig.Last()->Report({}, {}, {Voice + QStringLiteral("/a.txt"), Voice + QStringLiteral("/a.wav")});
  rig.Clock.Advance(500);
  // Two files, one line: the text and the wave of the same base name make a single import.
  EXPECT_EQ(Imports, QList<int>({1}));
  EXPECT_TRUE(Entries(Voice).isEmpty());
  // A second list reads the scene file from disk, which shows that the import saved the line and
  // did not just add it in memory.
  TSerifSceneList scenes;
  scenes.SetFilename(Project->Scenes().Filename());
  scenes.LoadFromFile();
  EXPECT_EQ(scenes.GetScenes(0)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("やあ"));
  EXPECT_TRUE(QFile::exists(Project->Charas().Filename()));
}

TEST_F(Inflow, SwitchingProjectsStopsTheOldWatchersAndStartsTheNewOnesOnlyWhenWatching) {
  TFakeWatchRig rig;
  Project->Watchers().SetWatchFactory(rig.Factory);
  Route.SetProject(Project.get());
  // Setting a project does not start its watchers while no watch state has been chosen.
  EXPECT_EQ(Project->Watchers().RunningCount(), 0);
  QList<bool> autoSend;
  Route.OnAutoSend = [&](bool Value) { autoSend << Value; };
  Route.SetWatchState(2);
  EXPECT_EQ(Project->Watchers().RunningCount(), 1);

  QTemporaryDir otherDir;
  std::unique_ptr<TSerifProject> other = TSerifProject::Open(otherDir.path());
  other->Watchers().SetWatchFactory(rig.Factory);
  other->Watchers().GetWatchers(0)->SetFolder(Voice);
  // The state stays at 2 across the switch, so the new project's watcher starts at once.
  // OnAutoSend is not called again: the recorded values at the end are just true from state 2 and
  // false from state 0.
  Route.SetProject(other.get());
  EXPECT_EQ(Project->Watchers().RunningCount(), 0);
  EXPECT_EQ(other->Watchers().RunningCount(), 1);
  Route.SetWatchState(0);
  EXPECT_EQ(other->Watchers().RunningCount(), 0);
  EXPECT_EQ(autoSend, QList<bool>({true, false}));
  // The other project is a local and is destroyed before TearDown runs, so the route has to let go
  // of it here.
  Route.SetProject(nullptr);
}

// The real folder watch: a wave written slowly is imported only once it is
// complete, and only once. The delay is shorter than the watch's rescans are
// apart, so passes fall between the writes: the folder watch does not report
// a file written again within a second, and only the settled check keeps
// the half-written wave back.
TEST_F(Inflow, ASlowlyWrittenPairIsImportedOnceWhenComplete) {
  TSerifWatcherItem* watcher = Project->Watchers().GetWatchers(0);
  watcher->SetDelaySec(0.4);
  Route.SetProject(Project.get());
  Route.SetWatchState(1);
  ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  QTest::qWait(300);  // the watch's first (empty) scan

  const QByteArray wave = SilentWave(1.0);
  std::atomic<bool> written{false};
  std::thread writer([&] {
    WriteFileBytes(Voice + QStringLiteral("/slow.txt"), QByteArray("花子＞ゆっくり"));
    QFile file(Voice + QStringLiteral("/slow.wav"));
    if (!file.open(QIODevice::WriteOnly)) return;
    const int chunks = 20;
    // Adding 1 keeps the loop to 20 writes at most. A wave of 1000 bytes would give steps of 51,
    // with 31 bytes left for the last one. At 50 ms per write the file takes about a second to
    // grow.
    const qsizetype step = wave.size() / chunks + 1;
    for (qsizetype at = 0; at < wave.size(); at += step) {
      file.write(wave.mid(at, step));
      file.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    file.close();
    written = true;
  });
  // Waiting this way keeps the event loop of this thread running, which the timers behind the
  // import need.
  const bool imported = QTest::qWaitFor([&] { return !Imports.isEmpty(); }, 20000);
  // Joined before the assertion: a failed ASSERT returns at once, and destroying a thread that is
  // still joinable ends the whole program.
  writer.join();
  ASSERT_TRUE(imported);
  EXPECT_TRUE(written);
  QTest::qWait(2500);  // any further pass
  EXPECT_EQ(Imports, QList<int>({1}));
  const TSerifSceneMsgList& lines = Project->Scenes().GetScenes(0)->Msgs();
  ASSERT_EQ(lines.Count(), 1);
  // The stored wave name is relative to the project folder, and Folder() is joined to it without a
  // separator.
  const QByteArray copy = FileBytes(Project->Folder() + lines.GetMsgs(0)->FileNameWave());
  EXPECT_EQ(copy.size(), wave.size());
  // Compared inside EXPECT_TRUE so that a failure does not print the bytes of both waves.
  EXPECT_TRUE(copy == wave);
  EXPECT_NEAR(lines.GetMsgs(0)->WaveLength(), 1.0, 1e-9);
  EXPECT_TRUE(Entries(Voice).isEmpty());
}

// The everyday loop: a voice program drops ten lines of two speakers into
// the watched folder while the window is in the inflow state inside the
// editor.
TEST_F(Inflow, TenDroppedLinesReachTheSceneTheEditorAndTheDisk) {
  TSerifEditorRig editor;
  TSerifCharaItem* taro = Project->Charas().AddChara(QStringLiteral("太郎"));
  taro->SetColorBack(0x40C0FF);
  // The four layers differ, so the layer of a placed object tells both its speaker and whether it
  // is the text or the wave.
  taro->SetLayerSerif(2);
  taro->SetLayerWave(3);
  TSerifCharaItem* hanako = Project->Charas().AddChara(QStringLiteral("花子"));
  hanako->SetColorBack(0xFFC040);
  hanako->SetLayerSerif(4);
  hanako->SetLayerWave(5);
  Project->Watchers().GetWatchers(0)->SetDelaySec(0.3);

  TFrameSerifScene page;
  TFrameSerifWatcher bar;
  bar.SetInEditor(true);
  page.SceneMsg()->SetSerif(&editor.Serif);
  page.OnChange = [&](QObject*) { Project->Scenes().SaveToFile(); };
  // The target is now the scene selected on the page, and the lines go in through AddsMsg, which
  // is also what sends them to the editor when auto send is on.
  Route.HasTarget = [&] { return page.SelectScene() != nullptr; };
  Route.OnLines = [&](const TSerifSceneMsgList& Msgs) {
    Imports << Msgs.Count();
    page.AddsMsg(Msgs);
  };
  Route.OnAutoSend = [&](bool Value) { page.SetAutoSend(Value); };
  Route.OnWatchText = [&](const QString& Text) { bar.ShowWatch(Text); };
  // The bar only reports the state that was clicked; the route acts on it and passes auto send on
  // to the page. ShowStatus comes after that, so the bar shows the watchers as they are now.
  bar.OnChange = [&](QObject*, int State) {
    Route.SetWatchState(State);
    bar.ShowStatus(&Project->Watchers());
  };
  page.ShowList(Project->Folder(), &Project->Scenes(), &Project->Charas(), &Project->Watchers(),
                &Project->Config());
  Route.SetProject(Project.get());
  bar.ShowStatus(&Project->Watchers());
  // Two clicks are needed to reach the inflow state, the one that turns auto send on.
  bar.btnStartStop()->click();
  bar.btnStartStop()->click();
  ASSERT_EQ(bar.LabelStatus()->text(), QStringLiteral("流入中"));
  ASSERT_TRUE(page.SceneMsg()->AutoSend());
  QTest::qWait(300);

  QStringList voices;
  std::thread writer([&] {
    for (int i = 1; i <= 10; ++i) {
      const QString speaker = i % 2 ? QStringLiteral("太郎") : QStringLiteral("花子");
      const QString line = QStringLiteral("%1番目のセリフです").arg(i);
      const QString text = speaker + QStringLiteral("＞") + line;
      const QString base = Voice + QStringLiteral("/voice-%1").arg(i);
      // Odd lines are written as UTF-8 and even ones with EncodeAnsi, so both encodings have to be
      // told apart within one burst.
      WriteFileBytes(base + QStringLiteral(".txt"), i % 2 ? text.toUtf8() : EncodeAnsi(text));
      // The waves grow from 0.1 to 1.0 seconds, so a text paired with another line's wave would
      // show up in the byte comparison at the end.
      WriteFileBytes(base + QStringLiteral(".wav"), SilentWave(0.1 * i));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // Filled on this thread while the writer runs; the writer builds its own strings and never
  // touches this list.
  for (int i = 1; i <= 10; ++i) voices << QStringLiteral("%1番目のセリフです").arg(i);
  const bool arrived = QTest::qWaitFor([&] { return page.SceneMsg()->Lbox()->count() == 10; }, 20000);
  writer.join();
  ASSERT_TRUE(arrived) << page.SceneMsg()->Lbox()->count();

  // In order in the scene, each under its speaker's colour.
  TSerifSceneMsgListBoxEditor* box = page.SceneMsg()->Lbox();
  const TSerifSceneMsgList& lines = Project->Scenes().GetScenes(0)->Msgs();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(box->GetMsgs(i), lines.GetMsgs(i));
    EXPECT_EQ(lines.GetMsgs(i)->Voice(), voices[i]);
    QString chara;
    int color = 0;
    // Asks the same callback the list box uses, which fills in the speaker's name and colour for
    // the row.
    box->OnRequestChara(box, i, chara, color);
    EXPECT_EQ(color, i % 2 ? 0xFFC040 : 0x40C0FF) << i;
  }
  // Placed through the editor, one after the other on the speakers' layers.
  EXPECT_EQ(editor.PlacedSerifs(), voices);
  const std::vector<TSimulatedEditor::TObject*> objects = editor.Editor.Objects();
  // Ten lines with two objects each, the wave before the text. Objects 0 and 1 are 太郎's wave on
  // layer 3 and text on layer 2; object 3 is 花子's text on layer 4.
  ASSERT_EQ(objects.size(), 20u);
  EXPECT_EQ(objects[0]->Layer, 3);
  EXPECT_EQ(objects[1]->Layer, 2);
  EXPECT_EQ(objects[3]->Layer, 4);
  // Even indices are the waves. Each must start after the one before it has ended, even though the
  // two speakers use different layers.
  for (size_t i = 2; i < objects.size(); i += 2) EXPECT_GT(objects[i]->FrameStart, objects[i - 2]->FrameEnd);
  EXPECT_TRUE(Entries(Voice).isEmpty());
  EXPECT_EQ(bar.LabelWatch()->text(), QString());

  // The project on disk holds them, as placed.
  std::unique_ptr<TSerifProject> reopened = TSerifProject::Open(ProjectFolder);
  ASSERT_EQ(reopened->Scenes().Count(), 1);
  const TSerifSceneMsgList& stored = reopened->Scenes().GetScenes(0)->Msgs();
  ASSERT_EQ(stored.Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(stored.GetMsgs(i)->Voice(), voices[i]);
    // The sent mark has to be on disk as well, which needs a save after the lines were placed and
    // not only after they were imported.
    EXPECT_TRUE(stored.GetMsgs(i)->IsOutput()) << i;
    EXPECT_TRUE(FileBytes(ProjectFolder + u'/' + stored.GetMsgs(i)->FileNameWave()) ==
                SilentWave(0.1 * (i + 1)))
        << i;
  }
  EXPECT_EQ(reopened->Charas().Count(), 2);
  // Released here and not left to TearDown: the callbacks refer to page, bar and editor, which are
  // locals and gone by then.
  Route.SetProject(nullptr);
}

}  // namespace
