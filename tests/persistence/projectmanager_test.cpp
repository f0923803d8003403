#include "persistence/projectmanager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "filebytes.h"

namespace {

using TProjects = TProjectManager<TProjectInfo>;

class ProjectFolder : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Tool = Dir.filePath(QStringLiteral("Serif"));

  void SetUp() override { ASSERT_TRUE(QDir().mkpath(Tool)); }

  void MakeFolder(const QString& Relative) { ASSERT_TRUE(QDir(Tool).mkpath(Relative)); }
  void MakeFile(const QString& Relative) { WriteFileBytes(Tool + u'/' + Relative, "x"); }

  // Every entry below the temporary folder, links not followed.
  QStringList Tree() const {
    QStringList entries;
    QDirIterator it(Dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries.append(QDir(Dir.path()).relativeFilePath(it.next()));
    entries.sort();
    return entries;
  }

  static QStringList FolderNames(const TProjects& Projects) {
    QStringList names;
    for (const TProjectInfo* project : Projects) names.append(project->FolderName());
    return names;
  }
};

TEST_F(ProjectFolder, CreateAddsTheDelimiterAndReadsTheListFile) {
  WriteFileBytes(Tool + QStringLiteral("/SerifProject.Ini"),
                 "\xEF\xBB\xBF[0]\r\nProjectName=First\r\nFolderName=20250102030405678\r\n");
  TProjects projects(Tool, QStringLiteral("SerifProject.Ini"));
  EXPECT_EQ(projects.ProjectFolder(), Tool + u'/');
  EXPECT_EQ(projects.Filename(), Tool + QStringLiteral("/SerifProject.Ini"));
  ASSERT_EQ(projects.Count(), 1);
  EXPECT_EQ(projects.GetProjects(0)->ProjectName(), QStringLiteral("First"));
  EXPECT_EQ(projects.GetAbsoluteFolderByIndex(0), Tool + QStringLiteral("/20250102030405678"));
  EXPECT_THROW(projects.GetAbsoluteFolderByIndex(1), EListError);

  TProjects empty(Tool + u'/', QStringLiteral("Missing.Ini"));
  EXPECT_EQ(empty.ProjectFolder(), Tool + u'/');
  EXPECT_EQ(empty.Count(), 0);
}

TEST_F(ProjectFolder, AddedProjectsNeverShareAFolder) {
  TProjects projects(Tool, QStringLiteral("List.Ini"));
  for (int i = 0; i < 5; ++i) projects.ProjectAdd();
  projects.ProjectInsert(0)->SetProjectName(QStringLiteral("front"));
  EXPECT_EQ(projects.GetProjects(0)->ProjectName(), QStringLiteral("front"));
  QStringList names = FolderNames(projects);
  for (const QString& name : names) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}$")).match(name).hasMatch()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(Tool + u'/' + name).isDir());
    EXPECT_EQ(projects.IndexOfFolder(name), names.indexOf(name));
  }
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 6);

  const QStringList before = Tree();
  EXPECT_THROW(projects.ProjectInsert(8), EListError);
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(projects.Count(), 6);
}

TEST_F(ProjectFolder, DeleteRemovesTheFolderWithEverythingInIt) {
  TProjects projects(Tool, QStringLiteral("List.Ini"));
  projects.ProjectAdd();
  const QString folder = projects.GetAbsoluteFolderByIndex(0);
  QDir().mkpath(folder + QStringLiteral("/voice/locked"));
  WriteFileBytes(folder + QStringLiteral("/voice/locked/a.wav"), "RIFF");
  QFile::setPermissions(folder + QStringLiteral("/voice/locked"),
                        QFileDevice::ReadOwner | QFileDevice::ExeOwner);

  EXPECT_FALSE(projects.ProjectDelete(-1));
  EXPECT_FALSE(projects.ProjectDelete(1));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(projects.ProjectDelete(0));
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(projects.Count(), 0);
}

TEST_F(ProjectFolder, UnsafeFolderNamesAreRefusedAndNothingIsDeleted) {
  MakeFolder(QStringLiteral("inner/deeper"));
  MakeFile(QStringLiteral("inner/deeper/keep.txt"));
  MakeFile(QStringLiteral("keep.txt"));
  const QString outside = Dir.filePath(QStringLiteral("Elsewhere"));
  QDir().mkpath(outside);
  WriteFileBytes(outside + QStringLiteral("/precious.txt"), "x");
  ASSERT_TRUE(QFile::link(outside, Tool + QStringLiteral("/link")));

  const char* names[] = {"", ".", "..", "inner/deeper", "../Elsewhere", "inner\\deeper", "link"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TProjects projects(Tool, QStringLiteral("List.Ini"));
    projects.AddNew()->SetFolderName(QString::fromUtf8(name));
    const QStringList before = Tree();
    EXPECT_THROW(projects.ProjectDelete(0), EProjectFolderError);
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(projects.Count(), 1);
  }
}

TEST_F(ProjectFolder, AFolderTwoProjectsNameStays) {
  MakeFolder(QStringLiteral("shared"));
  MakeFile(QStringLiteral("shared/scene.ini"));
  TProjects projects(Tool, QStringLiteral("List.Ini"));
  projects.AddNew()->SetFolderName(QStringLiteral("shared"));
  projects.AddNew()->SetFolderName(QStringLiteral("shared"));
  EXPECT_TRUE(projects.ProjectDelete(0));
  EXPECT_TRUE(QFileInfo::exists(Tool + QStringLiteral("/shared/scene.ini")));
  // The last one to name it takes the folder with it.
  EXPECT_TRUE(projects.ProjectDelete(0));
  EXPECT_FALSE(QFileInfo::exists(Tool + QStringLiteral("/shared")));
}

TEST_F(ProjectFolder, SyncMatchesTheFoldersOnDisk) {
  for (const char* folder : {"kept", "zeta", "Beta", "beta", ".hidden"})
    MakeFolder(QString::fromUtf8(folder));
  MakeFile(QStringLiteral("file.txt"));
  ASSERT_TRUE(QFile::link(Tool + QStringLiteral("/kept"), Tool + QStringLiteral("/linked")));
  TProjects projects(Tool, QStringLiteral("List.Ini"));
  projects.AddNew()->SetFolderName(QStringLiteral("gone"));
  projects.AddNew()->SetFolderName(QStringLiteral("kept"));
  projects.AddNew();                                         // no folder name
  projects.AddNew()->SetFolderName(QStringLiteral("KEPT"));  // case counts

  projects.SyncProjectFolders();
  EXPECT_EQ(FolderNames(projects), QStringList({"kept", "Beta", "beta", "zeta"}));
  EXPECT_EQ(projects.GetProjects(3)->ProjectName(), QStringLiteral("zeta"));
  EXPECT_EQ(projects.GetProjects(0)->ProjectName(), QString());
}

}  // namespace
