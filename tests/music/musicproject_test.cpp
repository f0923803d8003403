/*
 * Checks the music project list against real files in a temporary folder: the exact bytes it
 * saves, the song text path derived from a music file, and what a project copy carries over. Each
 * test gets a fresh tool folder from the fixture and builds its list on that path. Tests that save
 * then read the result back through a second list, so they see what reached the disk and not what
 * the first list holds in memory.
 */
#include "music/musicproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "persistence/filebytes.h"

namespace {

class MusicFolder : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  // Dir has to stay declared above Tool, since members are initialised in that order and this path
  // comes from Dir. The closing slash matters because the tests append file and folder names
  // directly.
  QString Tool = Dir.filePath(QStringLiteral("Music")) + u'/';
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(Tool)); }

  // Writes every per-project file into Folder, each holding its own name.
  static void FillProjectFolder(const QString& Folder) {
    for (const QString& name : MusicProjectFiles()) WriteFileBytes(Folder + name, name.toUtf8());
  }
};

TEST_F(MusicFolder, TheListFileIsMusicfProjectIniWithTheMusicFileFirst) {
  {
    TMusicProjectList projects(Tool);
    EXPECT_EQ(projects.Filename(), Tool + QStringLiteral("MusicfProject.Ini"));
    TMusicProjectItem* project = projects.ProjectAdd();
    project->SetFolderName(QStringLiteral("20261212010203004"));
    project->SetProjectName(QStringLiteral("うた"));
    project->SetMusicFileName(QStringLiteral("/songs/うた.mid"));
    projects.ProjectAdd()->SetFolderName(QStringLiteral("20261212010203005"));
    projects.SaveToFile();
  }
  // Pins the format byte for byte: a UTF-8 byte order mark, CRLF line ends, sections numbered from
  // 0 in list order, and keys written even when their value is empty, as in section 1.
  EXPECT_EQ(FileBytes(Tool + QStringLiteral("MusicfProject.Ini")),
            QByteArray("\xEF\xBB\xBF"
                       "[0]\r\nMusicFileName=/songs/\xE3\x81\x86\xE3\x81\x9F.mid\r\n"
                       "ProjectName=\xE3\x81\x86\xE3\x81\x9F\r\nFolderName=20261212010203004\r\n"
                       "[1]\r\nMusicFileName=\r\nProjectName=\r\nFolderName=20261212010203005\r\n"));

  TMusicProjectList reread(Tool);
  ASSERT_EQ(reread.Count(), 2);
  EXPECT_EQ(reread.GetProjects(0)->MusicFileName(), QStringLiteral("/songs/うた.mid"));
  EXPECT_EQ(reread.GetProjects(0)->GetMusicIniFile(), QStringLiteral("/songs/うた.ini"));
  // A project without a music file has no song text file either.
  EXPECT_EQ(reread.GetProjects(1)->GetMusicIniFile(), QString());
  EXPECT_EQ(reread.ProjectFolderOf(*reread.GetProjects(1)), Tool + QStringLiteral("20261212010203005/"));
}

TEST_F(MusicFolder, SongTextFileNameReplacesOnlyTheExtension) {
  TMusicProjectItem project;
  const struct {
    const char* Music;
    const char* Ini;
  } cases[] = {
      {"/a/song.mid", "/a/song.ini"},        {"/a/song.MIDI", "/a/song.ini"},
      {"/a/song.ust", "/a/song.ini"},        {"/a/v1.0/song", "/a/v1.0/song.ini"},
      {"/a/my.song.vsqx", "/a/my.song.ini"},
  };
  for (const auto& c : cases) {
    project.SetMusicFileName(QString::fromUtf8(c.Music));
    EXPECT_EQ(project.GetMusicIniFile(), QString::fromUtf8(c.Ini)) << c.Music;
  }
}

TEST_F(MusicFolder, ACopyTakesTheMusicFileAndEveryProjectFile) {
  TMusicProjectList projects(Tool);
  TMusicProjectItem* source = projects.ProjectAdd();
  source->SetProjectName(QStringLiteral("A"));
  source->SetMusicFileName(QStringLiteral("/songs/a.mid"));
  const QString from = projects.ProjectFolderOf(*source);
  FillProjectFolder(from);
  // This name is not among MusicProjectFiles, so the copy has to leave it behind.
  WriteFileBytes(from + QStringLiteral("notes.txt"), "user's own file");
  projects.SaveToFile();

  TMusicProjectItem* copy = projects.ProjectInsert(1);
  copy->SetProjectName(QStringLiteral("A(コピー)"));
  const QString to = projects.ProjectFolderOf(*copy);
  // A file already at the target must be overwritten; the loop below expects the source's content
  // in its place.
  WriteFileBytes(to + kMusicLipSyncFile, "older");
  // Saved while the copy still has no music file. The reread below finds one, which proves that
  // ProjectCopy writes the list file itself.
  projects.SaveToFile();
  projects.ProjectCopy(copy, source);

  for (const QString& name : MusicProjectFiles())
    EXPECT_EQ(FileBytes(to + name), name.toUtf8()) << name.toStdString();
  EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("notes.txt")));
  EXPECT_EQ(FileBytes(from + kMusicLipSyncFile), kMusicLipSyncFile.toUtf8());
  // The copy names the same song, and the list file says so.
  TMusicProjectList reread(Tool);
  ASSERT_EQ(reread.Count(), 2);
  EXPECT_EQ(reread.GetProjects(1)->MusicFileName(), QStringLiteral("/songs/a.mid"));
  EXPECT_EQ(reread.GetProjects(1)->ProjectName(), QStringLiteral("A(コピー)"));
}

TEST_F(MusicFolder, ACopyWithoutMusicFileOrProjectFilesMakesOnlyTheFolder) {
  TMusicProjectList projects(Tool);
  TMusicProjectItem* source = projects.ProjectAdd();
  const QString from = projects.ProjectFolderOf(*source);
  WriteFileBytes(from + kMusicAliasSyncFile, "TrackIndex=2\r\n");
  TMusicProjectItem* copy = projects.ProjectAdd();
  const QString to = projects.ProjectFolderOf(*copy);
  // rmdir succeeds only on an existing, empty folder, so this also shows that the list had already
  // created it.
  ASSERT_TRUE(QDir().rmdir(to));  // the copy makes the folder again
  projects.ProjectCopy(copy, source);
  EXPECT_EQ(copy->MusicFileName(), QString());
  EXPECT_EQ(FileBytes(to + kMusicAliasSyncFile), "TrackIndex=2\r\n");
  EXPECT_FALSE(QFileInfo::exists(to + kMusicLipSyncFile));

  // Source folder gone: nothing is copied and nothing fails.
  TMusicProjectItem* third = projects.ProjectAdd();
  ASSERT_TRUE(QDir(from).removeRecursively());
  projects.ProjectCopy(third, source);
  EXPECT_TRUE(QDir(projects.ProjectFolderOf(*third)).isEmpty());
}

TEST_F(MusicFolder, FolderNamesThatLeaveTheToolFolderCopyNothing) {
  TMusicProjectList projects(Tool);
  TMusicProjectItem* source = projects.ProjectAdd();
  FillProjectFolder(projects.ProjectFolderOf(*source));
  TMusicProjectItem* copy = projects.ProjectAdd();
  // In turn: a sibling of the tool folder, the tool folder itself, its parent, and a nested path.
  // Each must give an empty project path.
  for (const char* name : {"../escaped", "", "..", "a/b"}) {
    copy->SetFolderName(QString::fromUtf8(name));
    EXPECT_EQ(projects.ProjectFolderOf(*copy), QString()) << name;
    projects.ProjectCopy(copy, source);
  }
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("escaped"))));
  // An empty project path joined with a file name must not end up as a file directly in the tool
  // folder.
  EXPECT_FALSE(QFileInfo::exists(Tool + kMusicLipSyncFile));
}

}  // namespace
