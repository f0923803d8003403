// The voice import on the real folder watch where the watched folder changes
// hands while watched, where an import was killed, and where two programs
// watch one project.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "persistence/filebytes.h"
#include "serif/fakewatch.h"
#include "serif/serifimportjournal.h"
#include "serif/serifinflow.h"
#include "serif/serifproject.h"
#include "serif/serifvoicefiles.h"
#include "serif/serifwatcheritem.h"
#include "serif/ui/frameserifwatcher.h"
#include "support/silentwave.h"

namespace {

const QString kHeldElsewhere = QStringLiteral(
    "別のプログラムがこの台本を開いています: "
    "ここでは取り込みません（そちらで閉じてから、台本を開き直してください）");

QStringList Entries(const QString& Folder) {
  return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void PutPair(const QString& Folder, const QString& Base, const QString& Line) {
  WriteFileBytes(Folder + u'/' + Base + QStringLiteral(".wav"), SilentWave(0.05));
  WriteFileBytes(Folder + u'/' + Base + QStringLiteral(".txt"), (QStringLiteral("太郎＞") + Line).toUtf8());
}

QStringList StoredVoices(const QString& ProjectFolder) {
  QStringList voices;
  std::unique_ptr<TSerifProject> stored = TSerifProject::Open(ProjectFolder);
  for (const TSerifSceneMsgItem* msg : stored->Scenes().GetScenes(0)->Msgs()) voices << msg->Voice();
  return voices;
}

// A stored project with one scene, a watched folder beside it, and the
// inflow with the real folder watch between them; the status bar shows what
// the user sees.
class WatchedFolder : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString ProjectFolder = Dir.filePath(QStringLiteral("project"));
  QString Voice = Dir.filePath(QStringLiteral("voice"));
  std::unique_ptr<TSerifProject> Project;
  TSerifInflow Route;
  TFrameSerifWatcher Bar;
  QStringList Imported;  // the voices of the lines imported here
  QString Status;        // the last watch text

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(ProjectFolder));
    ASSERT_TRUE(QDir().mkpath(Voice));
    std::unique_ptr<TSerifProject> made = TSerifProject::Open(ProjectFolder);
    made->Scenes().AddNew()->SetName(QStringLiteral("01"));
    made->Scenes().SaveToFile();
    made->Watchers().GetWatchers(0)->SetFolder(Voice);
    made->Watchers().GetWatchers(0)->SetDelaySec(0.2);
    made->Watchers().SaveToFile();
    Project = TSerifProject::Open(ProjectFolder);
    Route.HasTarget = [] { return true; };
    Route.OnLines = [this](const TSerifSceneMsgList& Msgs) {
      for (const TSerifSceneMsgItem* msg : Msgs) {
        Imported << msg->Voice();
        Project->Scenes().GetScenes(0)->Msgs().AddNew()->Assign(msg);
      }
    };
    Route.OnWatchText = [this](const QString& Text) {
      Status = Text;
      Bar.ShowWatch(Text);
    };
    Bar.OnChange = [this](QObject*, int State) {
      Route.SetWatchState(State);
      Bar.ShowStatus(&Project->Watchers());
    };
  }
  void TearDown() override {
    Bar.OnChange = nullptr;
    Route.SetProject(nullptr);
  }
  void StartWatching() {
    Route.SetProject(Project.get());
    Bar.ShowStatus(&Project->Watchers());
    Bar.btnStartStop()->click();
  }
  bool StatusSays(const QString& Text, int TimeoutMs = 10000) {
    return QTest::qWaitFor([&] { return Status == Text; }, TimeoutMs);
  }
};

// A link put in the watched folder's place is never followed, and another
// folder moved in under its name keeps the pairs it brought: only what is
// written afterwards is imported. Before, "よその1" and "よその2" were
// imported from the other folder and deleted there.
TEST_F(WatchedFolder, ALinkOrAFolderPutInItsPlaceKeepsThePairsItHolds) {
  const QString other = Dir.filePath(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(other));
  PutPair(other, QStringLiteral("よその1"), QStringLiteral("よその一"));
  PutPair(other, QStringLiteral("よその2"), QStringLiteral("よその二"));
  StartWatching();
  ASSERT_EQ(Bar.LabelStatus()->text(), QStringLiteral("監視中"));

  ASSERT_TRUE(QDir().rename(Voice, Voice + QStringLiteral(".old")));
  ASSERT_TRUE(QFile::link(other, Voice));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Bar.LabelStatus()->toolTip().startsWith(QStringLiteral("監視フォルダがリンクです")); },
      10000))
      << Bar.LabelStatus()->toolTip().toStdString();
  EXPECT_EQ(Bar.LabelStatus()->text(), QStringLiteral("監視中・フォルダがありません"));

  ASSERT_TRUE(QFile::remove(Voice));
  ASSERT_TRUE(QDir().rename(other, Voice));
  ASSERT_TRUE(StatusSays(QStringLiteral("取り込まれていない音声: 2組"))) << Status.toStdString();
  PutPair(Voice, QStringLiteral("あと"), QStringLiteral("あとから"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Imported.isEmpty(); }, 10000));
  EXPECT_EQ(Imported, QStringList({"あとから"}));
  EXPECT_EQ(Entries(Voice), QStringList({"よその1.txt", "よその1.wav", "よその2.txt", "よその2.wav"}));
  EXPECT_EQ(StoredVoices(ProjectFolder), QStringList({"あとから"}));
}

// Renamed away and back, or deleted and made again (a voice program's
// "clear output"): the folder that then holds the name is taken as at the
// start, pairs that arrived meanwhile included, and the watch goes on.
TEST_F(WatchedFolder, AFolderThatComesBackKeepsItsPairsAndGoesOnImporting) {
  PutPair(Voice, QStringLiteral("まえ"), QStringLiteral("まえ"));
  StartWatching();
  ASSERT_TRUE(StatusSays(QStringLiteral("取り込まれていない音声: 1組")));
  // The watch is under way (a folder back before it began is simply the
  // folder it found).
  PutPair(Voice, QStringLiteral("はじめ"), QStringLiteral("はじめ"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Imported.isEmpty(); }, 10000));

  const QString away = Dir.filePath(QStringLiteral("away"));
  ASSERT_TRUE(QDir().rename(Voice, away));
  PutPair(away, QStringLiteral("るす"), QStringLiteral("るすのあいだ"));
  ASSERT_TRUE(QDir().rename(away, Voice));
  ASSERT_TRUE(StatusSays(QStringLiteral("取り込まれていない音声: 2組"))) << Status.toStdString();
  PutPair(Voice, QStringLiteral("あと1"), QStringLiteral("もどってから"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Imported.size() == 2; }, 10000));
  EXPECT_EQ(Imported, QStringList({"はじめ", "もどってから"}));
  EXPECT_EQ(Entries(Voice), QStringList({"まえ.txt", "まえ.wav", "るす.txt", "るす.wav"}));

  // Deleted: the status bar says the folder is missing; made again with a
  // pair in it, that pair stays too.
  ASSERT_TRUE(QDir(Voice).removeRecursively());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Bar.LabelStatus()->text() == QStringLiteral("監視中・フォルダがありません"); }, 10000));
  const QString made = Dir.filePath(QStringLiteral("made"));
  ASSERT_TRUE(QDir().mkpath(made));
  PutPair(made, QStringLiteral("あらた"), QStringLiteral("あらた"));
  ASSERT_TRUE(QDir().rename(made, Voice));
  ASSERT_TRUE(StatusSays(QStringLiteral("取り込まれていない音声: 1組")));
  PutPair(Voice, QStringLiteral("あと2"), QStringLiteral("つくりなおして"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Imported.size() == 3; }, 10000));
  EXPECT_EQ(Imported, QStringList({"はじめ", "もどってから", "つくりなおして"}));
  EXPECT_EQ(Entries(Voice), QStringList({"あらた.txt", "あらた.wav"}));
}

// A kill between the copies and the save of the scene leaves the journal
// naming the pairs, with copies no line names. The restart rolls them back
// and imports them as soon as watching resumes; before, they stayed in the
// folder for good as pairs from before watching.
TEST_F(WatchedFolder, AnImportKilledBeforeItsSceneWasSavedGoesInWhenWatchingResumes) {
  PutPair(Voice, QStringLiteral("v1"), QStringLiteral("ころされた1"));
  PutPair(Voice, QStringLiteral("v2"), QStringLiteral("ころされた2"));
  PutPair(Voice, QStringLiteral("old"), QStringLiteral("まえから"));
  TSerifVoiceFiles files;
  QList<TSerifImportRecord> records;
  int number = 0;
  for (const QString& base : {QStringLiteral("v1"), QStringLiteral("v2")})
    for (const QString& extension : {QStringLiteral(".txt"), QStringLiteral(".wav")}) {
      const QString source = Voice + u'/' + base + extension;
      const QString copy =
          QStringLiteral("20261214_120000_000_%1").arg(number / 2, 3, 10, QChar(u'0')) + extension;
      ++number;
      QFile::copy(source, Project->Folder() + copy);
      records.append({source, *files.Stat(source), copy});
    }
  SaveImportJournal(Project->Folder(), records);

  StartWatching();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Imported.size() == 2; }, 10000)) << Status.toStdString();
  EXPECT_EQ(Imported, QStringList({"ころされた1", "ころされた2"}));
  EXPECT_EQ(Entries(Voice), QStringList({"old.txt", "old.wav"}));
  EXPECT_TRUE(StatusSays(QStringLiteral("取り込まれていない音声: 1組")));
  EXPECT_EQ(StoredVoices(ProjectFolder), Imported);
  EXPECT_FALSE(QFile::exists(ImportJournalFile(Project->Folder())));
  for (const TSerifImportRecord& record : records)
    EXPECT_FALSE(QFile::exists(Project->Folder() + record.Copy)) << record.Copy.toStdString();
}

}  // namespace

namespace {

// Two programs on one project (the editor's plug-in and the desktop
// program): the one that opened it first watches and imports; the other
// says so where the user looks and imports nothing, also after pressing
// "開始". The lock a killed program leaves is taken over by the next
// opening of the project.
TEST_F(WatchedFolder, OnlyOneProgramImportsIntoAProjectAndAKilledOnesLockIsTakenOver) {
  QProcess holder;
  holder.start(QStringLiteral(PLENVIK_WATCH_HOLDER), {ProjectFolder});
  ASSERT_TRUE(holder.waitForStarted());
  ASSERT_TRUE(QTest::qWaitFor([&] { return holder.canReadLine(); }, 20000));
  ASSERT_EQ(holder.readLine().trimmed(), QByteArray("watching"));

  StartWatching();
  EXPECT_EQ(Project->Watchers().RunningCount(), 0);
  EXPECT_EQ(Bar.LabelStatus()->text(), QStringLiteral("待機中"));
  EXPECT_EQ(Status, kHeldElsewhere);
  EXPECT_EQ(Bar.WatchText(), kHeldElsewhere);

  // The other program imports the pair, this one does not touch it.
  PutPair(Voice, QStringLiteral("a"), QStringLiteral("あちらで"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Entries(Voice).isEmpty(); }, 20000));
  EXPECT_EQ(StoredVoices(ProjectFolder), QStringList({"あちらで"}));
  EXPECT_TRUE(Imported.isEmpty());

  // Killed: its lock stays behind, and the project opened again takes it.
  holder.kill();
  ASSERT_TRUE(holder.waitForFinished());
  ASSERT_TRUE(QFile::exists(ProjectFolder + QStringLiteral("/Watch.lock")));
  Route.SetProject(nullptr);
  Project = TSerifProject::Open(ProjectFolder);
  Route.SetProject(Project.get());
  Bar.btnStartStop()->click();
  ASSERT_EQ(Project->Watchers().RunningCount(), 1);
  EXPECT_EQ(Bar.LabelStatus()->text(), QStringLiteral("監視中"));
  EXPECT_EQ(Status, QString());
  PutPair(Voice, QStringLiteral("b"), QStringLiteral("こちらで"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Imported.isEmpty(); }, 20000));
  EXPECT_EQ(StoredVoices(ProjectFolder), QStringList({"あちらで", "こちらで"}));

  // A second opening of the project in this program is the second one too.
  TSerifInflow second;
  QString secondStatus;
  second.OnWatchText = [&](const QString& Text) { secondStatus = Text; };
  std::unique_ptr<TSerifProject> again = TSerifProject::Open(ProjectFolder);
  second.SetProject(again.get());
  second.SetWatchState(1);
  EXPECT_EQ(again->Watchers().RunningCount(), 0);
  EXPECT_EQ(secondStatus, kHeldElsewhere);
  second.SetProject(nullptr);
}

}  // namespace

namespace {

// A disk that is full until the test makes room.
class TFullDisk : public TSerifVoiceFiles {
 public:
  bool Full = true;
  bool CopyNew(const QString& Source, const QString& Target, qint64 Size, QString& Error) override {
    FOutOfSpace = Full;
    if (!Full) return TSerifVoiceFiles::CopyNew(Source, Target, Size, Error);
    Error = QStringLiteral("no space left on the disk");
    return false;
  }
};

// A pair that a full disk held back stays in the watched folder and is
// tried again until there is room, the status saying so meanwhile; before,
// it stayed there unless it was written again.
TEST(FullDisk, APairHeldBackIsTriedAgainOnceThereIsRoom) {
  QTemporaryDir dir;
  const QString voice = dir.filePath(QStringLiteral("voice"));
  ASSERT_TRUE(QDir().mkpath(voice));
  std::unique_ptr<TSerifProject> project = TSerifProject::Open(dir.filePath(QStringLiteral("project")));
  project->Scenes().AddNew()->SetName(QStringLiteral("01"));
  project->Watchers().GetWatchers(0)->SetFolder(voice);
  TFakeWatchRig rig;
  project->Watchers().SetWatchFactory(rig.Factory);
  TSerifInflow route;
  TFullDisk disk;
  route.Analyzer().SetFiles(&disk);
  QString status;
  QStringList imported;
  route.HasTarget = [] { return true; };
  route.OnLines = [&](const TSerifSceneMsgList& Msgs) {
    for (const TSerifSceneMsgItem* msg : Msgs) {
      imported << msg->Voice();
      project->Scenes().GetScenes(0)->Msgs().AddNew()->Assign(msg);
    }
  };
  route.OnWatchText = [&](const QString& Text) { status = Text; };
  route.SetProject(project.get());
  route.SetWatchState(1);

  PutPair(voice, QStringLiteral("big"), QStringLiteral("おおきい"));
  rig.Last()->Report({voice + QStringLiteral("/big.wav"), voice + QStringLiteral("/big.txt")});
  rig.Clock.Advance(2000);
  EXPECT_TRUE(imported.isEmpty());
  EXPECT_EQ(Entries(voice), QStringList({"big.txt", "big.wav"}));
  EXPECT_EQ(status, QStringLiteral("ディスクの空きがありません: big.txt（空きができしだい取り込みます）"));
  rig.Clock.Advance(kRoomRetryMs * 3);  // still full: tried, and waiting
  EXPECT_TRUE(imported.isEmpty());

  disk.Full = false;
  rig.Clock.Advance(kRoomRetryMs + 2000);
  EXPECT_EQ(imported, QStringList({"おおきい"}));
  EXPECT_TRUE(Entries(voice).isEmpty());
  EXPECT_EQ(status, QString());
  route.SetProject(nullptr);
}

}  // namespace
