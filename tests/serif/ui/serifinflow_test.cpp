#include "serif/serifinflow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <atomic>
#include <functional>
#include <random>
#include <thread>

#include "persistence/filebytes.h"
#include "persistence/textencoding.h"
#include "serif/fakewatch.h"
#include "serif/serifproject.h"
#include "serif/ui/frameserifscene.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/frameserifwatcher.h"
#include "serif/ui/serifpagerig.h"
#include "serif/ui/serifscenemsglistbox.h"

namespace {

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
      for (const TSerifSceneMsgItem* msg : Msgs) Project->Scenes().GetScenes(0)->Msgs().AddNew()->Assign(msg);
    };
  }
  void TearDown() override { Route.SetProject(nullptr); }
  void Put(const QString& Name, const QByteArray& Bytes) { WriteFileBytes(Voice + u'/' + Name, Bytes); }
};

// The inflow on a fake watch and clock: the test writes files into the real
// watched folder and reports them as the watch would.
class FakeInflow : public Inflow {
 protected:
  TFakeWatchRig Rig;
  QString Status;  // the last watch text

  void StartWatching() {
    Project->Watchers().SetWatchFactory(Rig.Factory);
    Route.OnWatchText = [this](const QString& Text) { Status = Text; };
    Route.SetProject(Project.get());
    Route.SetWatchState(1);
    ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  }
  QString Drop(const QString& Name, const QByteArray& Bytes) {
    Put(Name, Bytes);
    return Voice + u'/' + Name;
  }
  void DropPair(const QString& Base, const QString& Text) {
    Rig.Last()->Report({Drop(Base + QStringLiteral(".txt"), Text.toUtf8()),
                        Drop(Base + QStringLiteral(".wav"), SilentWave(0.05))});
  }
  QStringList SceneVoices() const {
    QStringList voices;
    for (const TSerifSceneMsgItem* msg : Project->Scenes().GetScenes(0)->Msgs()) voices << msg->Voice();
    return voices;
  }
};

// A voice program may write the wave seconds before the text, or the other
// way round. The half waits, however many passes later its partner comes,
// and does not hold back the complete pairs; one still alone after a minute
// is named in the status bar; nothing that was not imported is deleted.
TEST_F(FakeInflow, HalfPairsWaitForTheirPartnerAndAreNamedAfterAMinute) {
  StartWatching();
  Rig.Last()->Report({Drop(QStringLiteral("late.wav"), SilentWave(0.05))});
  Rig.Clock.Advance(2000);
  EXPECT_TRUE(Imports.isEmpty());
  EXPECT_FALSE(Project->Watchers().GetWatchers(0)->TimerActive()) << "a half alone must end the chain";

  // A complete pair and the text of another half come together.
  DropPair(QStringLiteral("a"), QStringLiteral("太郎＞いち"));
  Rig.Last()->Report({Drop(QStringLiteral("early.txt"), QByteArray("花子＞はやい"))});
  Rig.Clock.Advance(2000);
  EXPECT_EQ(SceneVoices(), QStringList({"いち"}));
  EXPECT_EQ(Entries(Voice), QStringList({"early.txt", "late.wav"}));
  for (int i = 0; i < 5; ++i) {  // more passes of other lines in between
    DropPair(QStringLiteral("n%1").arg(i), QStringLiteral("太郎＞%1").arg(i));
    Rig.Clock.Advance(2000);
  }
  EXPECT_EQ(Entries(Voice), QStringList({"early.txt", "late.wav"}));
  EXPECT_FALSE(Status.contains(QStringLiteral("late.wav")));

  // A minute after it was left alone, the status names it.
  Rig.Clock.Advance(60000);
  EXPECT_TRUE(Status.contains(QStringLiteral("対のないファイル")));
  EXPECT_TRUE(Status.contains(QStringLiteral("late.wav")));
  EXPECT_TRUE(Status.contains(QStringLiteral("early.txt")));

  Rig.Last()->Report({Drop(QStringLiteral("late.txt"), QByteArray("太郎＞おそい"))});
  Rig.Clock.Advance(2000);
  Rig.Last()->Report({Drop(QStringLiteral("early.wav"), SilentWave(0.05))});
  Rig.Clock.Advance(2000);
  EXPECT_EQ(SceneVoices().mid(6), QStringList({"おそい", "はやい"}));
  EXPECT_TRUE(Entries(Voice).isEmpty());
  EXPECT_FALSE(Status.contains(QStringLiteral("対のないファイル"))) << Status.toStdString();
}

// A link, a pipe or a folder among the files of a burst is no voice file:
// it is passed over, and the pairs beside it are imported.
TEST_F(FakeInflow, EntriesThatAreNoRegularFilesAreSkipped) {
  StartWatching();
  QStringList burst;
  burst << Drop(QStringLiteral("a.txt"), QByteArray("太郎＞あ"))
        << Drop(QStringLiteral("a.wav"), SilentWave(0.05));
  ASSERT_TRUE(QFile::link(Voice + QStringLiteral("/a.wav"), Voice + QStringLiteral("/link.wav")));
  burst << Drop(QStringLiteral("link.txt"), QByteArray("link")) << Voice + QStringLiteral("/link.wav");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Voice + QStringLiteral("/fifo.wav")).constData(), 0600), 0);
  burst << Drop(QStringLiteral("fifo.txt"), QByteArray("fifo")) << Voice + QStringLiteral("/fifo.wav");
  ASSERT_TRUE(QDir(Voice).mkdir(QStringLiteral("dir.wav")));
  burst << Voice + QStringLiteral("/dir.wav");
  burst << Drop(QStringLiteral("b.txt"), QByteArray("花子＞び"))
        << Drop(QStringLiteral("b.wav"), SilentWave(0.05));
  Rig.Last()->Report(burst);
  Rig.Clock.Advance(2000);
  EXPECT_EQ(SceneVoices(), QStringList({"あ", "び"}));
  EXPECT_EQ(QDir(Voice).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({"dir.wav", "fifo.txt", "fifo.wav", "link.txt", "link.wav"}));
}

// A wave file made before its wave (here the first bytes of its header)
// waits with its text, as a half pair does, and is named after a minute as
// a wave still being written, not as a file without its partner. Once it is
// whole it goes in with its whole length.
TEST_F(FakeInflow, AnUnfinishedWaveWaitsAndIsNamedAfterAMinute) {
  StartWatching();
  const QByteArray whole = SilentWave(1.0);
  const QString wav = Drop(QStringLiteral("w.wav"), whole.left(8));
  Rig.Last()->Report({Drop(QStringLiteral("w.txt"), QByteArray("花子＞まだ")), wav});
  Rig.Clock.Advance(2000);
  EXPECT_TRUE(Imports.isEmpty());
  EXPECT_EQ(Entries(Voice), QStringList({"w.txt", "w.wav"}));
  Rig.Clock.Advance(60000);
  EXPECT_EQ(Status, QStringLiteral("書き込みの終わらない音声: w.wav"));

  Drop(QStringLiteral("w.wav"), whole);
  Rig.Last()->Report({}, {}, {wav});
  Rig.Clock.Advance(2000);
  ASSERT_EQ(SceneVoices(), QStringList({"まだ"}));
  EXPECT_DOUBLE_EQ(Project->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->WaveLength(), 1.0);
  EXPECT_TRUE(Entries(Voice).isEmpty());
  EXPECT_TRUE(Status.isEmpty()) << Status.toStdString();
}

// A pair whose wave its writer still holds open waits, with "解析中" in
// the status all the while (its text, there first, is not named as alone),
// and goes in once the writer closes the wave.
TEST_F(FakeInflow, AWaveItsWriterHoldsOpenWaitsWithTheStatusSayingSo) {
  StartWatching();
  Rig.Last()->Report({Drop(QStringLiteral("w.txt"), QByteArray("花子＞まだ"))});
  Rig.Clock.Advance(2000);
  const QString wav = Drop(QStringLiteral("w.wav"), SilentWave(1.0));
  Rig.Last()->Writing = {wav};
  Rig.Last()->Report({wav});
  Rig.Clock.Advance(90000);
  EXPECT_TRUE(Imports.isEmpty());
  EXPECT_EQ(Entries(Voice), QStringList({"w.txt", "w.wav"}));
  EXPECT_EQ(Status, QStringLiteral("解析中"));

  Drop(QStringLiteral("w.wav"), SilentWave(2.0));
  Rig.Last()->Writing.clear();
  Rig.Last()->Report({}, {}, {wav});
  Rig.Clock.Advance(2000);
  ASSERT_EQ(SceneVoices(), QStringList({"まだ"}));
  EXPECT_DOUBLE_EQ(Project->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->WaveLength(), 2.0);
  EXPECT_TRUE(Entries(Voice).isEmpty());
  EXPECT_TRUE(Status.isEmpty()) << Status.toStdString();
}

// File names in another code page never come through the watch, which
// cannot read them: the status line names them all the same.
TEST_F(FakeInflow, NamesThatAreNotTextAreNamedInTheStatus) {
  StartWatching();
  for (const char* extension : {".txt", ".wav"}) {
    const QByteArray name = QFile::encodeName(Voice) + "/\x91\xbe\x98\x59" + extension;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  // The watch lists no such file: its rescan reports nothing.
  Rig.Last()->Report({});
  Rig.Clock.Advance(2000);
  EXPECT_TRUE(Status.startsWith(QStringLiteral("名前を読めないファイル: "))) << Status.toStdString();
}

// Watching starts with what the folder holds left alone (the output of an
// earlier session is not the user's new lines), but the user is told.
TEST_F(FakeInflow, PairsThereBeforeWatchingStayAndTheStatusSaysSo) {
  Put(QStringLiteral("old1.txt"), "太郎＞まえ");
  Put(QStringLiteral("old1.wav"), SilentWave(0.05));
  Put(QStringLiteral("old2.txt"), "太郎＞まえ");
  Put(QStringLiteral("old2.wav"), SilentWave(0.05));
  Put(QStringLiteral("alone.txt"), "太郎＞ひとり");
  StartWatching();
  EXPECT_EQ(Status, QStringLiteral("取り込まれていない音声: 2組"));
  Rig.Last()->Report({});
  Rig.Clock.Advance(2000);
  EXPECT_TRUE(Imports.isEmpty());
  EXPECT_EQ(Entries(Voice).size(), 5);
}

// What an import could not do stays in the status until it is resolved or
// dismissed: the next line arriving does not wipe it, and "解析中" is shown
// beside it, not in its place.
TEST_F(FakeInflow, ProblemsStayUntilResolvedOrDismissed) {
  Put(QStringLiteral("old.txt"), "太郎＞まえ");
  Put(QStringLiteral("old.wav"), SilentWave(0.05));
  StartWatching();
  const QString waiting = QStringLiteral("取り込まれていない音声: 1組");
  const QString unknown = QStringLiteral("長さの分からない音声: odd.wav");
  EXPECT_EQ(Status, waiting);

  Rig.Last()->Report({Drop(QStringLiteral("odd.txt"), QByteArray("太郎＞ながさ")),
                      Drop(QStringLiteral("odd.wav"), QByteArray("this is no wave at all"))});
  EXPECT_EQ(Status, QStringLiteral("解析中 / ") + waiting);
  Rig.Clock.Advance(2000);
  ASSERT_EQ(SceneVoices(), QStringList({"ながさ"}));
  EXPECT_EQ(Status, waiting + QStringLiteral(" / ") + unknown);

  DropPair(QStringLiteral("next"), QStringLiteral("太郎＞つぎ"));
  Rig.Clock.Advance(2000);
  ASSERT_EQ(SceneVoices(), QStringList({"ながさ", "つぎ"}));
  EXPECT_EQ(Status, waiting + QStringLiteral(" / ") + unknown);

  // The old pair taken away: that notice is resolved, the other stays.
  ASSERT_TRUE(QFile::remove(Voice + QStringLiteral("/old.txt")));
  ASSERT_TRUE(QFile::remove(Voice + QStringLiteral("/old.wav")));
  DropPair(QStringLiteral("third"), QStringLiteral("太郎＞みっつ"));
  Rig.Clock.Advance(2000);
  EXPECT_EQ(Status, unknown);

  Route.DismissNotices();
  EXPECT_EQ(Status, QString());
}

// A save that fails deletes nothing and says so; the next import that saves
// finishes the first one too, and no line is imported twice.
TEST_F(FakeInflow, AFailedSaveDeletesNothingAndIsFinishedByTheNextSave) {
  StartWatching();
  const QString sceneFile = Project->Scenes().Filename();
  ASSERT_TRUE(QDir().mkpath(sceneFile + QStringLiteral("/blocked")));  // a folder where the file goes
  DropPair(QStringLiteral("a"), QStringLiteral("太郎＞いち"));
  Rig.Clock.Advance(2000);
  EXPECT_EQ(Entries(Voice), QStringList({"a.txt", "a.wav"}));
  EXPECT_TRUE(Status.contains(QStringLiteral("保存できません: Scene.ini"))) << Status.toStdString();

  ASSERT_TRUE(QDir(sceneFile).removeRecursively());
  DropPair(QStringLiteral("b"), QStringLiteral("太郎＞に"));
  Rig.Clock.Advance(2000);
  EXPECT_TRUE(Entries(Voice).isEmpty());
  EXPECT_EQ(Status, QString());
  std::unique_ptr<TSerifProject> stored = TSerifProject::Open(ProjectFolder);
  QStringList voices;
  for (const TSerifSceneMsgItem* msg : stored->Scenes().GetScenes(0)->Msgs()) voices << msg->Voice();
  EXPECT_EQ(voices, QStringList({"いち", "に"}));
}

// Stops an import, as a kill would, right after its Stop-th file operation.
struct TKilled {};
class TKillingFiles : public TSerifVoiceFiles {
 public:
  explicit TKillingFiles(int Stop) : FStop(Stop) {}
  void Step(const QString& What, const QString& Path) override {
    Steps << What + u' ' + QFileInfo(Path).fileName();
    if (Steps.size() == FStop) throw TKilled();
  }
  QStringList Steps;

 private:
  int FStop;
};

// One start of the program on a stored project: Prepare runs on the project
// as soon as it is open, its watched folder is Voice, and the inflow route
// appends the imported lines to the first scene.
struct TStartedProject {
  std::unique_ptr<TSerifProject> Project;
  TFakeWatchRig Rig;
  TSerifInflow Route;

  TStartedProject(const QString& Folder, const QString& Voice,
                  const std::function<void(TSerifProject&)>& Prepare = {})
      : Project(TSerifProject::Open(Folder)) {
    if (Prepare) Prepare(*Project);
    Project->Watchers().GetWatchers(0)->SetFolder(Voice);
    Project->Watchers().SetWatchFactory(Rig.Factory);
    Route.HasTarget = [] { return true; };
    Route.OnLines = [this](const TSerifSceneMsgList& Msgs) {
      for (const TSerifSceneMsgItem* msg : Msgs) Project->Scenes().GetScenes(0)->Msgs().AddNew()->Assign(msg);
    };
    Route.SetProject(Project.get());
  }
  ~TStartedProject() { Route.SetProject(nullptr); }
};

// The voice import stopped after every one of its file operations, then the
// program started again: every pair is exactly once, either in the watched
// folder or named by a stored line, no copy is left that no line names,
// and what stayed behind is imported by a later pass, once.
TEST(VoiceImportKill, EveryStopPointLeavesEveryPairExactlyOnce) {
  const QStringList texts = {QStringLiteral("太郎＞一"), QStringLiteral("花子＞二"),
                             QStringLiteral("次郎＞三")};
  for (int stop = 1;; ++stop) {
    SCOPED_TRACE(stop);
    QTemporaryDir dir;
    const QString projectFolder = dir.filePath(QStringLiteral("project"));
    const QString voice = dir.filePath(QStringLiteral("voice"));
    ASSERT_TRUE(QDir().mkpath(projectFolder));
    ASSERT_TRUE(QDir().mkpath(voice));
    QStringList batch;
    for (int i = 0; i < texts.size(); ++i) {
      batch << voice + QStringLiteral("/v%1.txt").arg(i) << voice + QStringLiteral("/v%1.wav").arg(i);
      WriteFileBytes(batch[batch.size() - 2], texts[i].toUtf8());
      WriteFileBytes(batch.last(), SilentWave(0.01 * (i + 1)));
    }

    TKillingFiles killer(stop);
    bool killed = false;
    {
      TStartedProject first(projectFolder, voice, [](TSerifProject& Project) {
        Project.Scenes().AddNew()->SetName(QStringLiteral("01"));
        Project.Scenes().SaveToFile();
      });
      first.Route.SetWatchState(1);
      first.Route.Analyzer().SetFiles(&killer);
      first.Rig.Last()->Report(batch);
      try {
        first.Rig.Clock.Advance(2000);
      } catch (const TKilled&) {
        killed = true;
      }
    }

    // The restart: the project as stored, and what its opening finishes.
    TStartedProject started(projectFolder, voice);
    const std::unique_ptr<TSerifProject>& project = started.Project;
    TFakeWatchRig& rig = started.Rig;
    TSerifInflow& route = started.Route;
    auto check = [&](const char* When) {
      SCOPED_TRACE(When);
      const TSerifSceneMsgList& lines = project->Scenes().GetScenes(0)->Msgs();
      QStringList named;
      for (const TSerifSceneMsgItem* msg : lines) {
        named << msg->FileNameText() << msg->FileNameWave();
        EXPECT_TRUE(QFileInfo::exists(project->Folder() + msg->FileNameWave()));
      }
      for (int i = 0; i < texts.size(); ++i) {
        int inScene = 0;
        for (const TSerifSceneMsgItem* msg : lines) inScene += texts[i].endsWith(msg->Voice()) ? 1 : 0;
        const bool txt = QFile::exists(voice + QStringLiteral("/v%1.txt").arg(i));
        const bool wav = QFile::exists(voice + QStringLiteral("/v%1.wav").arg(i));
        EXPECT_EQ(txt, wav) << "pair " << i << " is torn";
        EXPECT_EQ(inScene + (txt ? 1 : 0), 1)
            << "pair " << i << " after " << killer.Steps.join(", ").toStdString();
      }
      QStringList files = QDir(project->Folder()).entryList(QDir::Files, QDir::Name);
      files.removeAll(QStringLiteral("Scene.ini"));
      files.removeAll(QStringLiteral("Charas.ini"));
      files.removeAll(QStringLiteral("Watch.lock"));
      // The journal stays only to name the pairs still to be imported.
      QStringList rolledBack;
      for (const TSerifImportRecord& record : LoadImportJournal(project->Folder())) {
        EXPECT_TRUE(record.RolledBack()) << record.Copy.toStdString();
        EXPECT_TRUE(QFile::exists(record.Source)) << record.Source.toStdString();
        rolledBack << record.Source;
      }
      if (!rolledBack.isEmpty()) files.removeAll(QStringLiteral("VoiceImport.journal"));
      named.sort();
      EXPECT_EQ(files, named) << "left over after " << killer.Steps.join(", ").toStdString();
    };
    check("restarted");

    // What the killed import had begun is no pair from before watching: it
    // comes in as soon as watching resumes, with nothing but the watch's
    // first (empty) report.
    route.SetWatchState(1);
    rig.Last()->Report({});
    rig.Clock.Advance(2000);
    check("imported again");
    EXPECT_TRUE(QDir(voice).isEmpty());
    route.SetProject(nullptr);
    if (!killed) {
      EXPECT_GT(stop, 10);  // copies, renames, saves and deletions were all stopped at
      break;
    }
  }
}

TEST_F(Inflow, WithoutATargetSceneTheFilesStayAndTheChainEnds) {
  TFakeWatchRig rig;
  Project->Watchers().SetWatchFactory(rig.Factory);
  Route.SetProject(Project.get());
  Route.SetWatchState(1);
  ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  Route.HasTarget = [] { return false; };
  Put(QStringLiteral("a.txt"), "太郎＞やあ");
  Put(QStringLiteral("a.wav"), SilentWave(0.1));
  rig.Last()->Report({Voice + QStringLiteral("/a.txt"), Voice + QStringLiteral("/a.wav")});
  rig.Clock.Advance(500);
  EXPECT_FALSE(Project->Watchers().GetWatchers(0)->TimerActive());
  EXPECT_EQ(Entries(Voice), QStringList({"a.txt", "a.wav"}));
  EXPECT_TRUE(Imports.isEmpty());

  // With a scene the next burst is imported and both files are written.
  Route.HasTarget = [] { return true; };
  rig.Last()->Report({}, {}, {Voice + QStringLiteral("/a.txt"), Voice + QStringLiteral("/a.wav")});
  rig.Clock.Advance(500);
  EXPECT_EQ(Imports, QList<int>({1}));
  EXPECT_TRUE(Entries(Voice).isEmpty());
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
  EXPECT_EQ(Project->Watchers().RunningCount(), 0);
  QList<bool> autoSend;
  Route.OnAutoSend = [&](bool Value) { autoSend << Value; };
  Route.SetWatchState(2);
  EXPECT_EQ(Project->Watchers().RunningCount(), 1);

  QTemporaryDir otherDir;
  std::unique_ptr<TSerifProject> other = TSerifProject::Open(otherDir.path());
  other->Watchers().SetWatchFactory(rig.Factory);
  other->Watchers().GetWatchers(0)->SetFolder(Voice);
  Route.SetProject(other.get());
  EXPECT_EQ(Project->Watchers().RunningCount(), 0);
  EXPECT_EQ(other->Watchers().RunningCount(), 1);
  Route.SetWatchState(0);
  EXPECT_EQ(other->Watchers().RunningCount(), 0);
  EXPECT_EQ(autoSend, QList<bool>({true, false}));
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
    const qsizetype step = wave.size() / chunks + 1;
    for (qsizetype at = 0; at < wave.size(); at += step) {
      file.write(wave.mid(at, step));
      file.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    file.close();
    written = true;
  });
  const bool imported = QTest::qWaitFor([&] { return !Imports.isEmpty(); }, 20000);
  writer.join();
  ASSERT_TRUE(imported);
  EXPECT_TRUE(written);
  QTest::qWait(2500);  // any further pass
  EXPECT_EQ(Imports, QList<int>({1}));
  const TSerifSceneMsgList& lines = Project->Scenes().GetScenes(0)->Msgs();
  ASSERT_EQ(lines.Count(), 1);
  const QByteArray copy = FileBytes(Project->Folder() + lines.GetMsgs(0)->FileNameWave());
  EXPECT_EQ(copy.size(), wave.size());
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
  Route.HasTarget = [&] { return page.SelectScene() != nullptr; };
  Route.OnLines = [&](const TSerifSceneMsgList& Msgs) {
    Imports << Msgs.Count();
    page.AddsMsg(Msgs);
  };
  Route.OnAutoSend = [&](bool Value) { page.SetAutoSend(Value); };
  Route.OnWatchText = [&](const QString& Text) { bar.ShowWatch(Text); };
  bar.OnChange = [&](QObject*, int State) {
    Route.SetWatchState(State);
    bar.ShowStatus(&Project->Watchers());
  };
  page.ShowList(Project->Folder(), &Project->Scenes(), &Project->Charas(), &Project->Watchers(),
                &Project->Config());
  Route.SetProject(Project.get());
  bar.ShowStatus(&Project->Watchers());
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
      WriteFileBytes(base + QStringLiteral(".txt"), i % 2 ? text.toUtf8() : EncodeAnsi(text));
      WriteFileBytes(base + QStringLiteral(".wav"), SilentWave(0.1 * i));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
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
    box->OnRequestChara(box, i, chara, color);
    EXPECT_EQ(color, i % 2 ? 0xFFC040 : 0x40C0FF) << i;
  }
  // Placed through the editor, one after the other on the speakers' layers.
  EXPECT_EQ(editor.PlacedSerifs(), voices);
  const std::vector<TSimulatedEditor::TObject*> objects = editor.Editor.Objects();
  ASSERT_EQ(objects.size(), 20u);
  EXPECT_EQ(objects[0]->Layer, 3);
  EXPECT_EQ(objects[1]->Layer, 2);
  EXPECT_EQ(objects[3]->Layer, 4);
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
    EXPECT_TRUE(stored.GetMsgs(i)->IsOutput()) << i;
    EXPECT_TRUE(FileBytes(ProjectFolder + u'/' + stored.GetMsgs(i)->FileNameWave()) ==
                SilentWave(0.1 * (i + 1)))
        << i;
  }
  EXPECT_EQ(reopened->Charas().Count(), 2);
  Route.SetProject(nullptr);
}

}  // namespace

namespace {

// The real folder watch and real timing, as a busy voice program writes:
// waves seconds before their texts and the reverse, then bursts of fifty
// pairs in a shuffled order with small pauses. Every line arrives exactly
// once and nothing stays behind, whatever the timing.
TEST_F(Inflow, RealWritersLoseNoLineAndImportNoneTwice) {
  Project->Watchers().GetWatchers(0)->SetDelaySec(0.3);
  Route.SetProject(Project.get());
  Route.SetWatchState(1);
  ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  QTest::qWait(300);  // the watch's first (empty) scan

  struct TFile {
    QString Name;
    QByteArray Bytes;
  };
  QStringList expected;
  auto pairOf = [&](const QString& Base, int Number) {
    const QString line = QStringLiteral("セリフ%1").arg(Number);
    expected << line;
    return QList<TFile>{{Base + QStringLiteral(".wav"), SilentWave(0.01 + 0.001 * (Number % 7))},
                        {Base + QStringLiteral(".txt"), (QStringLiteral("太郎＞") + line).toUtf8()}};
  };
  QList<QList<TFile>> halves;  // wave first, or text first, the partner 1.5 s later
  for (int i = 0; i < 6; ++i) {
    QList<TFile> pair = pairOf(QStringLiteral("half%1").arg(i), i);
    if (i % 2) std::swap(pair[0], pair[1]);
    halves << pair;
  }
  QList<QList<TFile>> bursts;
  std::mt19937 random(42);
  for (int b = 0; b < 2; ++b) {
    QList<TFile> files;
    for (int i = 0; i < 50; ++i)
      files += pairOf(QStringLiteral("burst%1-%2").arg(b).arg(i), 100 * (b + 1) + i);
    std::shuffle(files.begin(), files.end(), random);
    bursts << files;
  }
  const QString folder = Voice + u'/';
  std::thread writer([&] {
    std::mt19937 pauses(7);
    for (const QList<TFile>& pair : halves) WriteFileBytes(folder + pair[0].Name, pair[0].Bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (const QList<TFile>& pair : halves) WriteFileBytes(folder + pair[1].Name, pair[1].Bytes);
    for (const QList<TFile>& burst : bursts) {
      for (const TFile& file : burst) {
        WriteFileBytes(folder + file.Name, file.Bytes);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauses() % 8));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
  });
  const TSerifSceneMsgList& lines = Project->Scenes().GetScenes(0)->Msgs();
  const bool arrived =
      QTest::qWaitFor([&] { return lines.Count() >= expected.size() && Entries(Voice).isEmpty(); }, 60000);
  writer.join();
  QTest::qWait(1500);  // any further pass
  EXPECT_TRUE(arrived);
  QStringList voices;
  for (const TSerifSceneMsgItem* msg : lines) voices << msg->Voice();
  voices.sort();
  expected.sort();
  EXPECT_EQ(voices, expected);
  EXPECT_TRUE(Entries(Voice).isEmpty()) << Entries(Voice).join(u' ').toStdString();
  Route.SetProject(nullptr);
}

// The real folder watch and a writer that makes each wave, keeps it open
// while it renders for two seconds and only then writes the samples: one
// wave empty until then, one with its header (stating the final size)
// written first. With the default delay both go in once, whole.
TEST_F(Inflow, RealWavesMadeBeforeTheirSamplesGoInWhole) {
  Route.SetProject(Project.get());
  Route.SetWatchState(1);
  ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  QTest::qWait(300);  // the watch's first (empty) scan

  const QByteArray whole = SilentWave(1.0);
  const QString folder = Voice + u'/';
  std::thread writer([&] {
    WriteFileBytes(folder + QStringLiteral("empty.txt"), QByteArray("太郎＞からっぽ"));
    WriteFileBytes(folder + QStringLiteral("header.txt"), QByteArray("花子＞ヘッダ"));
    QFile empty(folder + QStringLiteral("empty.wav")), header(folder + QStringLiteral("header.wav"));
    if (!empty.open(QIODevice::WriteOnly) || !header.open(QIODevice::WriteOnly)) return;
    header.write(whole.left(44));
    header.flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    empty.write(whole);
    header.write(whole.mid(44));
  });
  const TSerifSceneMsgList& lines = Project->Scenes().GetScenes(0)->Msgs();
  const bool arrived = QTest::qWaitFor([&] { return lines.Count() >= 2 && Entries(Voice).isEmpty(); }, 20000);
  writer.join();
  QTest::qWait(1500);  // any further pass
  EXPECT_TRUE(arrived);
  ASSERT_EQ(lines.Count(), 2);
  for (const TSerifSceneMsgItem* msg : lines) {
    EXPECT_DOUBLE_EQ(msg->WaveLength(), 1.0) << msg->Voice().toStdString();
    EXPECT_TRUE(FileBytes(Project->Folder() + msg->FileNameWave()) == whole) << msg->Voice().toStdString();
  }
  EXPECT_TRUE(Entries(Voice).isEmpty());
}

// A voice program that keeps the wave open and appends one second of
// samples each second, with its RIFF and data sizes true after each append:
// at every moment the file looks like a whole wave that no longer changes
// within the delay. The pair goes in whole only after the program closes
// the wave, and the source is never deleted under the writer. Delays below
// and at the watch's time between rescans.
TEST_F(Inflow, AWaveItsWriterKeepsOpenGoesInWholeAfterTheClose) {
  constexpr int kSeconds = 3;
  const TSerifSceneMsgList& lines = Project->Scenes().GetScenes(0)->Msgs();
  std::atomic<bool> closed{false};
  QList<bool> closedAtImport;
  Route.OnLines = [&](const TSerifSceneMsgList& Msgs) {
    closedAtImport << closed.load();
    for (const TSerifSceneMsgItem* msg : Msgs) Project->Scenes().GetScenes(0)->Msgs().AddNew()->Assign(msg);
  };
  Route.SetProject(Project.get());
  for (const double delay : {0.3, 0.5}) {
    SCOPED_TRACE(delay);
    Project->Watchers().GetWatchers(0)->SetDelaySec(delay);
    Route.SetWatchState(1);
    ASSERT_EQ(Project->Watchers().RunningCount(), 1);
    // The watch's first (empty) report starts the idle pass: from then on
    // the system tells the watch of every write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Project->Watchers().GetWatchers(0)->TimerActive(); }, 10000));
    const int before = lines.Count();
    closed = false;
    closedAtImport.clear();
    const QString base = Voice + QStringLiteral("/open%1").arg(int(delay * 10));
    std::atomic<bool> unlinkedUnderWriter{false};
    std::thread writer([&] {
      WriteFileBytes(base + QStringLiteral(".txt"), QByteArray("太郎＞ひらいたまま"));
      QFile wave(base + QStringLiteral(".wav"));
      if (!wave.open(QIODevice::WriteOnly)) return;
      wave.write(SilentWave(1.0));
      wave.flush();
      for (int second = 2; second <= kSeconds; ++second) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const QByteArray whole = SilentWave(second);
        wave.write(whole.mid(wave.size()));
        wave.seek(0);
        wave.write(whole.left(44));  // the sizes, true again
        wave.seek(wave.size());
        wave.flush();
        struct stat state {};
        if (fstat(wave.handle(), &state) != 0 || state.st_nlink == 0) unlinkedUnderWriter = true;
      }
      closed = true;
      wave.close();
    });
    const bool arrived =
        QTest::qWaitFor([&] { return lines.Count() > before && Entries(Voice).isEmpty(); }, 20000);
    writer.join();
    QTest::qWait(1500);  // any further pass
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(unlinkedUnderWriter) << "the source was deleted while its writer still wrote it";
    EXPECT_EQ(closedAtImport, QList<bool>({true}));
    ASSERT_EQ(lines.Count(), before + 1);
    const TSerifSceneMsgItem* line = lines.GetMsgs(before);
    EXPECT_EQ(FileBytes(Project->Folder() + line->FileNameWave()).size(), SilentWave(kSeconds).size());
    EXPECT_DOUBLE_EQ(line->WaveLength(), kSeconds);
  }
}

// The real folder watch: a wave of no samples (its 44-byte header alone)
// and one whose header states three seconds while it holds one, both
// closed by their writer and no longer changing, are finished files. They
// go in with the length their bytes hold, the one of no length named as
// such, instead of waiting for good.
TEST_F(Inflow, RealFinishedWavesOfNoSamplesOrOverstatedSizesGoIn) {
  QString status;
  Route.OnWatchText = [&](const QString& Text) { status = Text; };
  Route.SetProject(Project.get());
  Route.SetWatchState(1);
  ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Project->Watchers().GetWatchers(0)->TimerActive(); }, 10000));

  QByteArray overstated = SilentWave(3.0).left(44) + SilentWave(1.0).mid(44);
  Put(QStringLiteral("zero.txt"), "太郎＞むおん");
  Put(QStringLiteral("zero.wav"), SilentWave(0));
  Put(QStringLiteral("over.txt"), "花子＞みじかい");
  Put(QStringLiteral("over.wav"), overstated);
  const TSerifSceneMsgList& lines = Project->Scenes().GetScenes(0)->Msgs();
  const bool arrived = QTest::qWaitFor([&] { return lines.Count() >= 2 && Entries(Voice).isEmpty(); }, 20000);
  EXPECT_TRUE(arrived) << status.toStdString();
  ASSERT_EQ(lines.Count(), 2);
  QHash<QString, double> lengths;
  for (const TSerifSceneMsgItem* msg : lines) lengths.insert(msg->Voice(), msg->WaveLength());
  EXPECT_EQ(lengths,
            (QHash<QString, double>{{QStringLiteral("むおん"), 0.0}, {QStringLiteral("みじかい"), 1.0}}));
  EXPECT_EQ(status, QStringLiteral("長さの分からない音声: zero.wav"));
}

// A writer thread writes bursts of numbered pairs, and one of pairs with no
// number at all, as fast as it can: each burst reaches the scene in the
// order it was written.
TEST_F(Inflow, RealBurstsReachTheSceneInTheOrderWritten) {
  Route.SetProject(Project.get());
  Route.SetWatchState(1);
  ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  QTest::qWait(300);  // the watch's first (empty) scan

  const QList<QStringList> bursts = {
      {"many_0000", "many_0001", "many_0002", "many_0003", "many_0004"},
      {"001", "002", "003", "004", "005", "006", "007", "008"},
      {"0001_太郎_おはよう", "0002_花子_こんにちは", "0003_太郎_3時です", "0004_花子_またね"},
      {"たろう", "はなこ", "あきら", "じろう"},
  };
  QStringList expected;
  for (const QStringList& burst : bursts) expected += burst;
  const QString folder = Voice + u'/';
  std::thread writer([&] {
    for (const QStringList& burst : bursts) {
      for (const QString& base : burst) {
        WriteFileBytes(folder + base + QStringLiteral(".wav"), SilentWave(0.02));
        WriteFileBytes(folder + base + QStringLiteral(".txt"), (QStringLiteral("太郎＞") + base).toUtf8());
        // Write times apart by more than the file system's clock step, as
        // a program that renders each line has them.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
  });
  const TSerifSceneMsgList& lines = Project->Scenes().GetScenes(0)->Msgs();
  const bool arrived =
      QTest::qWaitFor([&] { return lines.Count() >= expected.size() && Entries(Voice).isEmpty(); }, 30000);
  writer.join();
  EXPECT_TRUE(arrived);
  QStringList voices;
  for (const TSerifSceneMsgItem* msg : lines) voices << msg->Voice();
  EXPECT_EQ(voices, expected);
}

}  // namespace
