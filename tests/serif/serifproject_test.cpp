/*
 * Checks how a project folder is opened, how the project list copies one project into another, and
 * the defaults of the scenario lists. The folder tests write small files under a temporary tool
 * folder, run the code on them and then look at both the objects and the files on disk. Opening
 * has to leave the disk as it was, whether files are absent or unreadable. The list test also
 * saves and reads the list again through a second object.
 */
#include "serif/serifproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "persistence/exception.h"
#include "persistence/filebytes.h"
#include "serif/serifprojectlist.h"
#include "serif/serifscenario.h"

namespace {

// Dir must be declared before Tool, because members are initialized in that order and Tool is
// built from Dir's path. Tool ends in a slash so that tests can append names directly. gtest makes
// a new fixture for each test, so no files carry over.
class SerifFolder : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Tool = Dir.filePath(QStringLiteral("Serif")) + u'/';
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(Tool)); }
};

// The path is passed without a final slash and Folder() returns it with one. Missing scene and
// character files give empty lists, but a missing watcher file gives one default watcher.
TEST_F(SerifFolder, MissingFilesGiveDefaults) {
  std::unique_ptr<TSerifProject> project = TSerifProject::Open(Tool + QStringLiteral("p1"));
  EXPECT_EQ(project->Folder(), Tool + QStringLiteral("p1/"));
  EXPECT_EQ(project->Scenes().Count(), 0);
  EXPECT_EQ(project->Charas().Count(), 0);
  ASSERT_EQ(project->Watchers().Count(), 1);
  EXPECT_EQ(project->Watchers().GetWatchers(0)->Name(), QStringLiteral("音声合成ソフト"));
  EXPECT_DOUBLE_EQ(project->Watchers().GetWatchers(0)->DelaySec(), 0.5);
  EXPECT_DOUBLE_EQ(project->Config().SecStart(), 0.0);
  EXPECT_DOUBLE_EQ(project->Config().SecEnd(), 0.05);
  EXPECT_EQ(project->Config().EnterPos(), 0);
  // Every object knows its file, so a change is saved where it belongs.
  EXPECT_EQ(project->Scenes().Filename(), Tool + QStringLiteral("p1/Scene.ini"));
  EXPECT_EQ(project->Charas().Filename(), Tool + QStringLiteral("p1/Charas.ini"));
  EXPECT_EQ(project->Watchers().Filename(), Tool + QStringLiteral("p1/Watchers.ini"));
  EXPECT_EQ(project->Config().Filename(), Tool + QStringLiteral("p1/Config.ini"));
  // Opening writes nothing.
  EXPECT_FALSE(QFileInfo::exists(Tool + QStringLiteral("p1")));
  // Without a data folder there is no project to open, not even in the
  // working folder.
  EXPECT_THROW(TSerifProject::Open(QString()), ENoDataFolderError);
}

TEST_F(SerifFolder, AProjectIsReadIntoNewObjectsAndAnUnreadableSceneFileStopsIt) {
  const QString folder = Tool + QStringLiteral("p1/");
  ASSERT_TRUE(QDir().mkpath(folder));
  WriteFileBytes(folder + QStringLiteral("Charas.ini"), "[0]\r\nName=太郎\r\nLayerSerif=3\r\n");
  WriteFileBytes(folder + QStringLiteral("Config.ini"), "SecStart=0.1\r\nEnterPos=12\r\n");
  WriteFileBytes(folder + QStringLiteral("Watchers.ini"), "[0]\r\nName=A\r\nFolder=/v\r\n[1]\r\nName=B\r\n");
  WriteFileBytes(folder + QStringLiteral("Scene.ini"), "[Root]\r\n[0]\r\n{Root}\r\nName=S\r\n");
  std::unique_ptr<TSerifProject> project = TSerifProject::Open(folder);
  EXPECT_EQ(project->Charas().GetCharas(0)->LayerSerif(), 3);
  EXPECT_DOUBLE_EQ(project->Config().SecStart(), 0.1);
  EXPECT_EQ(project->Config().EnterPos(), 12);
  EXPECT_EQ(project->Watchers().Count(), 2);
  EXPECT_EQ(project->Scenes().GetScenes(0)->Name(), QStringLiteral("S"));

  // Shift-JIS in the scene file: the opening fails and the file stays.
  const QByteArray sjis = "[Root]\r\n[0]\r\n{Root}\r\nName=\x83\x56\x81\x5B\x83\x93\r\n";
  // 0x83 is a continuation byte in UTF-8 and cannot follow "=", so the name is invalid from its
  // first byte.
  WriteFileBytes(folder + QStringLiteral("Scene.ini"), sjis);
  EXPECT_THROW(TSerifProject::Open(folder), EEncodingError);
  EXPECT_EQ(FileBytes(folder + QStringLiteral("Scene.ini")), sjis);
  // The project opened before is untouched and still names its own file.
  EXPECT_EQ(project->Scenes().GetScenes(0)->Name(), QStringLiteral("S"));
}

// The copy goes from the second argument to the first: ProjectCopy(copy, source). Scenes and voice
// files stay behind with the source.
TEST_F(SerifFolder, ProjectListCopiesCastWatchersAndSettingsButNoScenes) {
  {
    // The block ends this list's life before the file is read back, so the second list can only
    // know what was saved.
    TSerifProjectList projects(Tool);
    EXPECT_EQ(projects.Filename(), Tool + QStringLiteral("SerifProject.Ini"));
    TSerifProjectItem* source = projects.ProjectAdd();
    source->SetProjectName(QStringLiteral("元"));
    const QString from = projects.GetAbsoluteFolderByIndex(0) + u'/';
    // Each file holds its own name as content, so a file found in the copy can be traced to its
    // source.
    for (const char* name : {"Charas.ini", "Watchers.ini", "Scene.ini", "voice_000.wav"})
      WriteFileBytes(from + QString::fromUtf8(name), QByteArray(name));

    TSerifProjectItem* copy = projects.ProjectAdd();
    const QString to = projects.GetAbsoluteFolderByIndex(1) + u'/';
    // A file already in the target shows that copying overwrites it.
    WriteFileBytes(to + QStringLiteral("Charas.ini"), "old");
    projects.ProjectCopy(copy, source);
    EXPECT_EQ(FileBytes(to + QStringLiteral("Charas.ini")), "Charas.ini");
    EXPECT_EQ(FileBytes(to + QStringLiteral("Watchers.ini")), "Watchers.ini");
    // The source has no Config.ini, and the copy goes on without making one.
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("Config.ini")));
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("Scene.ini")));
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("voice_000.wav")));

    // A folder name that is not one plain name copies nothing anywhere.
    const QString name = copy->FolderName();
    // Joined to Tool, which is "Serif/" inside Dir, this name would lead to "escaped" directly in
    // Dir, the path checked below.
    copy->SetFolderName(QStringLiteral("../escaped"));
    projects.ProjectCopy(copy, source);
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("escaped"))));
    // The valid name has to be back before saving, or the list file would keep the refused one.
    copy->SetFolderName(name);
    projects.SaveToFile();
  }
  TSerifProjectList reread(Tool);
  ASSERT_EQ(reread.Count(), 2);
  EXPECT_EQ(reread.GetProjects(0)->ProjectName(), QStringLiteral("元"));
}

// DeleteValueKey compares with case and clears the key in every matching row: of "a", "A" and "a"
// only the middle one keeps its key. The rows themselves stay.
TEST(ScenarioLists, DefaultsAndShortcutKeys) {
  TSerifScenarioCharaList charas;
  TSerifScenarioCharaItem* first = charas.AddNew();
  EXPECT_EQ(first->Color(), 0xFFFFFF);
  EXPECT_FALSE(first->Enabled());
  first->SetKey(QStringLiteral("a"));
  charas.AddNew()->SetKey(QStringLiteral("A"));
  charas.AddNew()->SetKey(QStringLiteral("a"));
  charas.DeleteValueKey(QStringLiteral("a"));
  EXPECT_EQ(charas.GetCharas(0)->Key(), QString());
  EXPECT_EQ(charas.GetCharas(1)->Key(), QStringLiteral("A"));
  EXPECT_EQ(charas.GetCharas(2)->Key(), QString());

  TSerifScenarioMsgList msgs;
  EXPECT_EQ(msgs.AddNew()->Color(), 0);
  // The list holds one line, so 1 is the first index past its end.
  EXPECT_THROW(msgs.GetMsgs(1), EListError);
}

}  // namespace
