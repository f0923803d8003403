/*
 * Drives SetAppFolderRoot through the places where the root may lie: the documents folder, then
 * LOCALAPPDATA or the XDG data home, then a private folder under the temporary path. The fixture
 * redirects the environment first, so the expected paths can be built from its own temporary
 * folder. A test sets the root by name and reads the outcome back from AppFolderRoot, since the
 * root is process-wide state that GetAppSubFolder builds on as well. The last tests check
 * ForceFolder and MakeTimeStampName, which need no redirected environment.
 */
#include "persistence/appfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "persistence/timestamp.h"
#include "support/debugcapture.h"

namespace {

// Points HOME and the XDG folders into a temporary folder, so no test touches
// a real user's folders; restores them afterwards.
class DataFolder : public ::testing::Test {
 protected:
  QTemporaryDir Home;
  // These initialisers run when the fixture is constructed, before SetUp overwrites the variables,
  // so they hold the values to put back.
  QByteArray SavedHome = qgetenv("HOME"), SavedData = qgetenv("XDG_DATA_HOME"),
             SavedConfig = qgetenv("XDG_CONFIG_HOME"), SavedLocal = qgetenv("LOCALAPPDATA"),
             SavedProgramData = qgetenv("ProgramData");

  void SetUp() override {
    qputenv("HOME", Home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (Home.path() + "/data").toUtf8());
    // On Linux Qt reads the user's documents path from a file in the configuration folder. An
    // empty one makes it fall back to a folder under HOME.
    qputenv("XDG_CONFIG_HOME", (Home.path() + "/config").toUtf8());
    qunsetenv("LOCALAPPDATA");
    qunsetenv("ProgramData");
    // Test mode would make QStandardPaths return its own test folders instead of those set above.
    QStandardPaths::setTestModeEnabled(false);
  }
  void TearDown() override {
    Restore("HOME", SavedHome);
    Restore("XDG_DATA_HOME", SavedData);
    Restore("XDG_CONFIG_HOME", SavedConfig);
    Restore("LOCALAPPDATA", SavedLocal);
    Restore("ProgramData", SavedProgramData);
    // The root outlives a test because it is kept outside the fixture, so it is emptied for the
    // next one.
    SetAppFolderRoot(QString());
  }
  static void Restore(const char* Name, const QByteArray& Value) {
    // A null value means the variable was not set and must be removed. An empty one that was set
    // is put back as empty, which some programs treat differently.
    if (Value.isNull())
      qunsetenv(Name);
    else
      qputenv(Name, Value);
  }
};

TEST_F(DataFolder, DocumentsFirstAndCreated) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Stops the test before it creates anything if the redirection did not take effect.
  ASSERT_TRUE(documents.startsWith(Home.path()));
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  // The root ends with a delimiter, so callers can append a name directly.
  EXPECT_EQ(AppFolderRoot(), documents + "/Plenvik/");
  EXPECT_TRUE(QFileInfo(AppFolderRoot()).isDir());
}

TEST_F(DataFolder, FallsBackWhenTheFirstCandidateCannotBeMade) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_TRUE(QDir().mkpath(documents));
  QFile blocker(documents + "/Plenvik");  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv("LOCALAPPDATA", (Home.path() + "/local").toUtf8());
  // LOCALAPPDATA is read when the root is set, not once per process: the second call below sees
  // the new value.
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  EXPECT_EQ(AppFolderRoot(), Home.path() + "/local/Plenvik/");

  // An empty LOCALAPPDATA means the XDG data home.
  qputenv("LOCALAPPDATA", QByteArray());
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  EXPECT_EQ(AppFolderRoot(), Home.path() + "/data/Plenvik/");
}

// With no folder of the user's to write to, the shared temporary folder is
// used only as a private folder of the user's own.
TEST_F(DataFolder, TheTemporaryFolderServesOnlyAsAPrivateFolderOfTheUser) {
  QTemporaryDir shared;
  const QByteArray savedTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", shared.path().toUtf8());
  // Files where the user's own candidates should be.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_TRUE(QDir().mkpath(documents));
  // The first file blocks the documents candidate itself. The second stands where the XDG data
  // home should be, so no folder can be made below it.
  for (const QString& blocked : {documents + "/Plenvik", Home.path() + "/data"}) {
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  const QString candidate = shared.path() + "/Plenvik";
  // Uses lstat so that a link would be reported as itself, not as its target. The mask keeps the
  // permission bits and the set-id and sticky bits, and drops the file type.
  const auto mode = [&] {
    struct stat status;
    EXPECT_EQ(::lstat(QFile::encodeName(candidate).constData(), &status), 0);
    return status.st_mode & 07777;
  };

  // Made private when it is not there.
  TDebugOutputCapture capture;
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  EXPECT_EQ(AppFolderRoot(), candidate + '/');
  EXPECT_EQ(mode(), 0700u);
  ASSERT_FALSE(capture.Texts().isEmpty());
  EXPECT_TRUE(capture.Texts().last().contains(QStringLiteral("private folder")));

  // The user's own folder left open to others is narrowed first.
  ASSERT_EQ(::chmod(QFile::encodeName(candidate).constData(), 0777), 0);
  // The folder now exists with mode 0777. Setting the root again must bring it back to 0700 and
  // still accept it.
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  EXPECT_EQ(AppFolderRoot(), candidate + '/');
  EXPECT_EQ(mode(), 0700u);

  // A link planted there is never followed.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QDir(candidate).removeRecursively());
  ASSERT_TRUE(QFile::link(elsewhere.path(), candidate));
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  // With the last candidate refused the root is empty, and the link's target has received no
  // files.
  EXPECT_EQ(AppFolderRoot(), QString());
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
  EXPECT_TRUE(capture.Texts().last().contains(QStringLiteral("is not used")));

  // Another user's folder is refused (handing a folder over needs root).
  ASSERT_TRUE(QFile::remove(candidate));
  ASSERT_TRUE(QDir().mkdir(candidate));
  // A group of -1 leaves the group unchanged. Without the privilege to change owners the call
  // fails and this part is skipped.
  if (::chown(QFile::encodeName(candidate).constData(), ::geteuid() + 1, gid_t(-1)) == 0) {
    SetAppFolderRoot(QStringLiteral("Plenvik"));
    EXPECT_EQ(AppFolderRoot(), QString());
    EXPECT_TRUE(capture.Texts().last().contains(QStringLiteral("belongs to another user")));
  }
  Restore("TMPDIR", savedTemp);
}

TEST_F(DataFolder, BlankNameEmptiesTheRootAndSubFoldersFollow) {
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  const QString root = AppFolderRoot();
  // A blank name adds no level: the result is the root itself, without a doubled delimiter.
  EXPECT_EQ(GetAppSubFolder(QStringLiteral("  ")), root);
  EXPECT_EQ(GetAppSubFolder(QStringLiteral("ToolBar")), root + "ToolBar/");
  EXPECT_TRUE(QFileInfo(root + "ToolBar").isDir());
  // Both levels are created in one call, and the inner delimiter is kept.
  EXPECT_EQ(GetAppSubFolder(QStringLiteral("PSD/Cache")), root + "PSD/Cache/");
  EXPECT_TRUE(QFileInfo(root + "PSD/Cache").isDir());
  SetAppFolderRoot(QString());
  EXPECT_EQ(AppFolderRoot(), QString());
  // With no root the result is empty too, not a path relative to the current folder.
  EXPECT_EQ(GetAppSubFolder(QStringLiteral("ToolBar")), QString());
}

TEST_F(DataFolder, SubFolderGivenWithATrailingDelimiterGetsNoSecondOne) {
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  const QString root = AppFolderRoot();
  EXPECT_EQ(GetAppSubFolder(QStringLiteral("Explorer/Cache/")), root + "Explorer/Cache/");
  EXPECT_TRUE(QFileInfo(root + "Explorer/Cache").isDir());
  // A name with a character no path may hold gives the root.
  EXPECT_EQ(GetAppSubFolder(QStringLiteral("bad") + QChar(u'\0')), root);
}

TEST(ForceFolder, EmptyExistingFileAndNested) {
  QTemporaryDir dir;
  // An empty path is a failure, while a folder that already exists counts as success.
  EXPECT_FALSE(ForceFolder(QString()));
  EXPECT_TRUE(ForceFolder(dir.path()));
  EXPECT_TRUE(ForceFolder(dir.filePath("a/b/c")));
  QFile file(dir.filePath("file"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // A plain file is not accepted as a folder, nor can a folder be made beneath it.
  EXPECT_FALSE(ForceFolder(dir.filePath("file")));
  EXPECT_FALSE(ForceFolder(dir.filePath("file/below")));
}

TEST(MakeTimeStampName, FormsAndMillisecondStepWhenTaken) {
  const QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5, 678));
  // The null last argument means no name is checked for being taken, so the time is used as it
  // stands.
  EXPECT_EQ(MakeTimeStampName(kTimeStampFormat, now, QString(), nullptr),
            QStringLiteral("20250102030405678"));
  EXPECT_EQ(MakeTimeStampName(kVoiceTimeStampFormat, now, QStringLiteral(".Ini"), nullptr),
            QStringLiteral("20250102_030405_678.Ini"));
  // 678 and 679 are both taken, so the name steps twice, one millisecond at a time, and ends in
  // 680.
  QSet<QString> taken = {QStringLiteral("20250102030405678"), QStringLiteral("20250102030405679")};
  EXPECT_EQ(MakeTimeStampName(kTimeStampFormat, now, QString(),
                              [&](const QString& n) { return taken.contains(n); }),
            QStringLiteral("20250102030405680"));
  // Carrying into the next second.
  const QDateTime late(QDate(2025, 12, 31), QTime(23, 59, 59, 999));
  // One millisecond after 23:59:59.999 on 31 December is midnight on 1 January 2026. The step is
  // made on the time itself, not on the digits of the name.
  EXPECT_EQ(MakeTimeStampName(kTimeStampFormat, late, QString(),
                              [](const QString& n) { return n == QStringLiteral("20251231235959999"); }),
            QStringLiteral("20260101000000000"));
}

}  // namespace
