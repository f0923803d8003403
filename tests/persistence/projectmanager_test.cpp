/*
 * Drives a project list whose entries each name a folder below one tool folder, and checks the
 * list, the disk and the exceptions against one another. The fixture supplies a fresh temporary
 * folder with the tool folder inside; each test builds its lists on that, or on an empty path, and
 * compares what is left afterwards. Much of the weight lies on deleting and copying: links must
 * not lead outside the project, and a refused operation must leave entries and files as they were.
 * One test switches the process to another user and is skipped unless run as root.
 */
#include "persistence/projectmanager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "filebytes.h"

namespace {

using TProjects = TProjectManager<TProjectInfo>;

class ProjectFolder : public ::testing::Test {
 protected:
  // Declared before Tool because members are initialised in declaration order and Tool's
  // initialiser calls Dir.filePath. The folder and its contents go when the fixture is destroyed.
  QTemporaryDir Dir;
  QString Tool = Dir.filePath(QStringLiteral("Serif"));

  // QTemporaryDir creates only its own root, so the tool folder has to be made here. A fatal
  // failure in SetUp keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(Tool)); }

  // An ASSERT inside a helper returns from the helper only; the calling test is marked failed but
  // runs on.
  void MakeFolder(const QString& Relative) { ASSERT_TRUE(QDir(Tool).mkpath(Relative)); }
  void MakeFile(const QString& Relative) { WriteFileBytes(Tool + u'/' + Relative, "x"); }

  // Every entry below the temporary folder, links not followed.
  QStringList Tree() const {
    QStringList entries;
    // Without the Hidden flag, entries starting with a dot would be left out, and a change to them
    // would go unnoticed when two snapshots are compared.
    QDirIterator it(Dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries.append(QDir(Dir.path()).relativeFilePath(it.next()));
    // The iterator promises no order, so two snapshots of an unchanged tree compare equal only
    // once sorted.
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
  // The folder named in this entry is not created: reading the list and building the absolute path
  // work from the stored name alone.
  WriteFileBytes(Tool + QStringLiteral("/SerifProject.Ini"),
                 "\xEF\xBB\xBF[0]\r\nProjectName=First\r\nFolderName=20250102030405678\r\n");
  TProjects projects(Tool, QStringLiteral("SerifProject.Ini"));
  EXPECT_EQ(projects.ProjectFolder(), Tool + u'/');
  EXPECT_EQ(projects.Filename(), Tool + QStringLiteral("/SerifProject.Ini"));
  ASSERT_EQ(projects.Count(), 1);
  EXPECT_EQ(projects.GetProjects(0)->ProjectName(), QStringLiteral("First"));
  EXPECT_EQ(projects.GetAbsoluteFolderByIndex(0), Tool + QStringLiteral("/20250102030405678"));
  EXPECT_THROW(projects.GetAbsoluteFolderByIndex(1), EListError);

  // A path that already ends in a slash gets no second one, and a list file that does not exist
  // gives an empty list rather than an exception.
  TProjects empty(Tool + u'/', QStringLiteral("Missing.Ini"));
  EXPECT_EQ(empty.ProjectFolder(), Tool + u'/');
  EXPECT_EQ(empty.Count(), 0);
}

TEST_F(ProjectFolder, AddedProjectsNeverShareAFolder) {
  TProjects projects(Tool, QStringLiteral("List.Ini"));
  // The calls follow one another with no pause, so the 17-digit names have to differ even when
  // made almost at the same moment.
  for (int i = 0; i < 5; ++i) projects.ProjectAdd();
  projects.ProjectInsert(0)->SetProjectName(QStringLiteral("front"));
  EXPECT_EQ(projects.GetProjects(0)->ProjectName(), QStringLiteral("front"));
  QStringList names = FolderNames(projects);
  for (const QString& name : names) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}$")).match(name).hasMatch()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(Tool + u'/' + name).isDir());
    EXPECT_EQ(projects.IndexOfFolder(name), names.indexOf(name));
  }
  // Done after the loop, since removing entries earlier would shift the positions that
  // IndexOfFolder is compared with. Five adds and one insert must leave six names.
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 6);

  // With six projects, position 8 lies past the end. The snapshot shows that the refused insert
  // leaves no new folder on disk.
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
  // Removing an entry needs write permission on the folder holding it. With only read and execute
  // left, an ordinary user can delete a.wav only after the mode of "locked" is changed.
  QFile::setPermissions(folder + QStringLiteral("/voice/locked"),
                        QFileDevice::ReadOwner | QFileDevice::ExeOwner);

  // An index out of range makes ProjectDelete return false, while GetAbsoluteFolderByIndex throws
  // for one. With a single project, 1 is the first index past the end.
  EXPECT_FALSE(projects.ProjectDelete(-1));
  EXPECT_FALSE(projects.ProjectDelete(1));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(projects.ProjectDelete(0));
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(projects.Count(), 0);
}

// Uses lstat, so for a link it reports the link itself. The mask drops the file type bits and
// keeps the permission bits; if the call fails, the zeroed struct makes the result 0.
mode_t ModeOf(const QString& Path) {
  struct stat status {};
  EXPECT_EQ(::lstat(QFile::encodeName(Path).constData(), &status), 0) << Path.toStdString();
  return status.st_mode & 07777;
}

// lchown changes a link itself and not its target, which matters below, where one of the paths is
// a link to a folder.
bool SetOwner(const QString& Path, uid_t User, gid_t Group) {
  return ::lchown(QFile::encodeName(Path).constData(), User, Group) == 0;
}

// While it lives, the process is another user, real and effective (Qt asks
// access(), which goes by the real one); root stays the saved user, to
// become again at the end. The process must be root.
class TActingAs {
 public:
  // The group goes first: once the effective user is no longer root, the process may not switch to
  // an arbitrary group. The && skips the user change if the group change failed.
  TActingAs(uid_t User, gid_t Group)
      : FActing(::setresgid(Group, Group, 0) == 0 && ::setresuid(User, User, 0) == 0) {}
  // An unprivileged process may return to its saved user id, which the constructor left at 0. With
  // root regained, the group can be set back.
  ~TActingAs() {
    ::setresuid(0, 0, 0);
    ::setresgid(0, 0, 0);
  }
  // The destructor of a copy would bring root back while the original was still meant to be
  // acting.
  TActingAs(const TActingAs&) = delete;
  TActingAs& operator=(const TActingAs&) = delete;
  // False if either change failed. Check it before relying on the object, or the operations would
  // run with root's rights and prove nothing.
  bool Acting() const { return FActing; }

 private:
  bool FActing;
};

TEST_F(ProjectFolder, DeleteNeverChangesWhatALinkPointsAt) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root, to act as a user who owns the files and as one who does not";
  // The user owns the data folder and a read-only file and folder outside
  // it; inside a project sits a folder of another owner (root) with a link
  // to that file, which the user cannot remove.
  const uid_t user = 65534;
  const gid_t group = 65534;
  const QString outsideFile = Dir.filePath(QStringLiteral("precious.txt")),
                outsideFolder = Dir.filePath(QStringLiteral("Elsewhere"));
  WriteFileBytes(outsideFile, "x");
  ASSERT_TRUE(QDir().mkpath(outsideFolder + QStringLiteral("/inner")));
  TProjects projects(Tool, QStringLiteral("List.Ini"));
  projects.ProjectAdd();
  const QString folder = projects.GetAbsoluteFolderByIndex(0);
  // A delete that followed this link would reach "inner" in the outside folder; the checks at the
  // end look for exactly that folder.
  ASSERT_TRUE(QFile::link(outsideFolder, folder + QStringLiteral("/folder-link")));
  // The user's own read-only folder goes all the same.
  const QString locked = folder + QStringLiteral("/locked");
  ASSERT_TRUE(QDir().mkpath(locked));
  WriteFileBytes(locked + QStringLiteral("/a.wav"), "RIFF");
  // The temporary folder itself is in the list because it is created for its owner alone; without
  // owning it, the user could not reach anything below.
  for (const QString& path : {Dir.path(), Tool, folder, folder + QStringLiteral("/folder-link"), locked,
                              locked + QStringLiteral("/a.wav"), outsideFile, outsideFolder,
                              outsideFolder + QStringLiteral("/inner")})
    ASSERT_TRUE(SetOwner(path, user, group)) << path.toStdString();
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
  // Made after the ownership loop, so it stays root's. The user can neither remove an entry from
  // it nor change its mode, and that is what makes the delete fail.
  const QString foreign = folder + QStringLiteral("/foreign");
  ASSERT_TRUE(QDir().mkpath(foreign));
  ASSERT_TRUE(QFile::link(outsideFile, foreign + QStringLiteral("/file-link")));
  // Modes without any write bit, so that a delete which made things writable through a link would
  // show up as a changed mode.
  ASSERT_EQ(::chmod(QFile::encodeName(outsideFile).constData(), 0444), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(outsideFolder).constData(), 0555), 0);

  {
    // The inner block ends this object before the checks below, which therefore run as root again.
    // A failing ASSERT also restores root, through the destructor.
    const TActingAs acting(user, group);
    ASSERT_TRUE(acting.Acting());
    try {
      projects.ProjectDelete(0);
      ADD_FAILURE() << "a folder that cannot be emptied was reported deleted";
    } catch (const EFileError& e) {
      // The adjacent literals join at compile time, so "%" and "1" form one placeholder before arg
      // fills in the folder.
      EXPECT_EQ(e.Message(), QStringLiteral("プロジェクトのフォルダー「%"
                                            "1」をすべては消せませんでした。中のファイルがほかのプログラムに"
                                            "使われていないか確かめてください")
                                 .arg(folder));
    }
  }
  // The delete stops short but is not undone: the link to the outside folder and "locked" are
  // gone, the entry in "foreign" remains, and the targets keep their modes.
  EXPECT_EQ(ModeOf(outsideFile), mode_t(0444));
  EXPECT_EQ(ModeOf(outsideFolder), mode_t(0555));
  EXPECT_TRUE(QFileInfo(outsideFolder + QStringLiteral("/inner")).isDir());
  EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/folder-link")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(locked));
  EXPECT_TRUE(QFileInfo(foreign + QStringLiteral("/file-link")).isSymLink());
  EXPECT_EQ(projects.Count(), 1);  // kept, as its folder is still there
}

// A project copy reads and writes regular files only: a link among the
// sources, as a project folder or at a destination name leads nowhere.
TEST_F(ProjectFolder, CopyNeverReadsOrWritesThroughALink) {
  // A second temporary folder, so that the link targets lie outside the fixture's tree altogether.
  QTemporaryDir outside;
  const QString secret = outside.filePath(QStringLiteral("secret.txt"));
  WriteFileBytes(secret, "secret");
  const QString victim = outside.filePath(QStringLiteral("victim.ini"));
  WriteFileBytes(victim, "victim");
  const QString from = Tool + QStringLiteral("/old/"), to = Tool + QStringLiteral("/new/");
  MakeFolder(QStringLiteral("old"));
  MakeFolder(QStringLiteral("new"));
  WriteFileBytes(from + "A.ini", "a");
  ASSERT_TRUE(QFile::link(secret, from + "B.ini"));  // would read outside
  WriteFileBytes(from + "C.ini", "c");
  ASSERT_TRUE(QFile::link(victim, to + "C.ini"));  // would write outside
  MakeFolder(QStringLiteral("old/D.ini"));
  // One name per case: A is a plain file, B a link at the source, C a link at the destination, D a
  // folder, E does not exist. Only A and C arrive, and the rest are passed over without an
  // exception.
  ProjectFolders::CopyFiles(from, to, {"A.ini", "B.ini", "C.ini", "D.ini", "E.ini"});
  EXPECT_EQ(FileBytes(to + "A.ini"), "a");
  EXPECT_FALSE(QFileInfo::exists(to + "B.ini"));
  // The link at the destination is replaced by a regular file holding "c"; writing through it
  // would have changed victim.ini instead.
  EXPECT_FALSE(QFileInfo(to + "C.ini").isSymLink());
  EXPECT_EQ(FileBytes(to + "C.ini"), "c");
  EXPECT_EQ(FileBytes(victim), "victim");
  EXPECT_FALSE(QFileInfo::exists(to + "D.ini"));

  // Either folder a link: nothing is copied.
  const QString linkedFrom = Tool + QStringLiteral("/linkedfrom"),
                linkedTo = Tool + QStringLiteral("/linkedto");
  ASSERT_TRUE(QFile::link(from, linkedFrom));
  ASSERT_TRUE(QFile::link(outside.path(), linkedTo));
  // A path ending in a slash makes the system follow the link, so the link is visible only once
  // the slash is dropped. "third" does not exist beforehand, which shows that a refused source
  // creates no destination either.
  ProjectFolders::CopyFiles(linkedFrom + u'/', Tool + QStringLiteral("/third/"), {"A.ini"});
  EXPECT_FALSE(QFileInfo::exists(Tool + QStringLiteral("/third")));
  ProjectFolders::CopyFiles(from, linkedTo + u'/', {"A.ini"});
  EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("A.ini"))));
}

TEST_F(ProjectFolder, WithoutADataFolderProjectOperationsRefuse) {
  // GetAppSubFolder gives "" when no data folder could be had.
  TProjects projects(QString(), QStringLiteral("List.Ini"));
  // The empty path gets no slash added; "/" would turn the root of the file system into the
  // project folder.
  ASSERT_EQ(projects.ProjectFolder(), QString());
  EXPECT_EQ(projects.Filename(), QString());
  const QString message = QStringLiteral(
      "データフォルダーを作れないため、プロジェクトを置くフォルダーがありません。ホームフォルダーに書き込める"
      "か確かめてください");
  // Catches ENoDataFolderError alone, so another exception type escapes and fails the test. The
  // whole message is compared, not just the type.
  const auto expectRefusal = [&](const std::function<void()>& Operation) {
    try {
      Operation();
      ADD_FAILURE() << "the operation was not refused";
    } catch (const ENoDataFolderError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  };
  expectRefusal([&] { projects.ProjectAdd(); });
  expectRefusal([&] { projects.ProjectInsert(0); });
  EXPECT_EQ(projects.Count(), 0);
  // AddNew makes an entry without touching the disk, which gives the calls below an item to act
  // on. Joined to an empty base, its name would be a path relative to the working directory.
  projects.AddNew()->SetFolderName(QStringLiteral("tmp"));
  expectRefusal([&] { projects.ProjectDelete(0); });
  expectRefusal([&] { projects.SyncProjectFolders(); });
  expectRefusal([&] { projects.GetAbsoluteFolderByIndex(0); });
  EXPECT_EQ(projects.Count(), 1);
}

TEST_F(ProjectFolder, UnsafeFolderNamesAreRefusedAndNothingIsDeleted) {
  MakeFolder(QStringLiteral("inner/deeper"));
  MakeFile(QStringLiteral("inner/deeper/keep.txt"));
  MakeFile(QStringLiteral("keep.txt"));
  const QString outside = Dir.filePath(QStringLiteral("Elsewhere"));
  QDir().mkpath(outside);
  WriteFileBytes(outside + QStringLiteral("/precious.txt"), "x");
  ASSERT_TRUE(QFile::link(outside, Tool + QStringLiteral("/link")));

  // The empty name and "." mean the tool folder itself and ".." its parent; the next three contain
  // a separator, with the backslash counted as one. "link" is a plain name but leads out of the
  // tool folder.
  const char* names[] = {"", ".", "..", "inner/deeper", "../Elsewhere", "inner\\deeper", "link"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TProjects projects(Tool, QStringLiteral("List.Ini"));
    projects.AddNew()->SetFolderName(QString::fromUtf8(name));
    // Tree starts at the temporary folder, not at Tool, so a loss in "Elsewhere" would be noticed
    // too.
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
  // Returns true although the folder stays: the entry is gone, but the other project still names
  // the folder. That project then moves to index 0, which is why the second call uses 0 again.
  EXPECT_TRUE(projects.ProjectDelete(0));
  EXPECT_TRUE(QFileInfo::exists(Tool + QStringLiteral("/shared/scene.ini")));
  // The last one to name it takes the folder with it.
  EXPECT_TRUE(projects.ProjectDelete(0));
  EXPECT_FALSE(QFileInfo::exists(Tool + QStringLiteral("/shared")));
}

TEST_F(ProjectFolder, SyncMatchesTheFoldersOnDisk) {
  // "Beta" and "beta" are two folders only on a file system that distinguishes case, which this
  // test relies on.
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
  // Entries without a matching folder go: "gone", the nameless one and "KEPT". "kept" holds its
  // place, and the new folders follow it in sorted order. The hidden folder, the file and the link
  // are not taken up.
  EXPECT_EQ(FolderNames(projects), QStringList({"kept", "Beta", "beta", "zeta"}));
  // A project added for a found folder takes the folder's name as its project name, while one
  // already in the list keeps its own, here still empty.
  EXPECT_EQ(projects.GetProjects(3)->ProjectName(), QStringLiteral("zeta"));
  EXPECT_EQ(projects.GetProjects(0)->ProjectName(), QString());
}

}  // namespace
