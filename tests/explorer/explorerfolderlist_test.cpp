/*
 * Checks the table that gives a folder shown in the Explorer its own list file. FindOrAddFolder
 * brings the path into its normal form and looks it up; for a new folder it makes a file name from
 * the time passed in and saves the table at once. Names already used in the table or on disk are
 * passed over by counting up in milliseconds.
 */
#include "explorer/explorerfolderlist.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "explorertest.h"

namespace {

// A fixed time makes the names predictable: year down to millisecond, 17 digits, gives
// 20250102030405678.
const QDateTime kNow(QDate(2025, 1, 2), QTime(3, 4, 5, 678));

class ExplorerFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folders.SetFilename(Dir.filePath(QStringLiteral("Folders.ini")));
  }
  QTemporaryDir Dir;
  TExplorerFolderList Folders;
};

}  // namespace

TEST_F(ExplorerFolders, GoldenFileAndOneEntryPerFolder) {
  TExplorerFolderItem* media = Folders.FindOrAddFolder(QStringLiteral("/home/u/Media"), kNow);
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->FileName(), QStringLiteral("20250102030405678.Ini"));
  // The same folder, however written, is found again; nothing is written.
  const QByteArray before = FileBytes(Folders.Filename());
  EXPECT_EQ(Folders.FindOrAddFolder(QStringLiteral("/home/u/Media/"), kNow), media);
  EXPECT_EQ(Folders.FindOrAddFolder(QStringLiteral("/home/u//Media"), kNow), media);
  EXPECT_EQ(FileBytes(Folders.Filename()), before);
  // A second folder in the same millisecond gets the next one.
  TExplorerFolderItem* voices = Folders.FindOrAddFolder(QStringLiteral("/home/u/声"), kNow);
  EXPECT_EQ(voices->FileName(), QStringLiteral("20250102030405679.Ini"));
  EXPECT_EQ(FileBytes(Folders.Filename()),
            StoredText({"[0]", "FolderName=/home/u/Media/", "Name=Media", "FileName=20250102030405678.Ini",
                        "[1]", "FolderName=/home/u/声/", "Name=声", "FileName=20250102030405679.Ini"}));
  // The lookup compares with the stored form as it stands, so a path without the closing slash is
  // not found. FindOrAddFolder normalises before it looks.
  EXPECT_EQ(Folders.IndexOfFolderName(QStringLiteral("/home/u/Media/")), 0);
  EXPECT_EQ(Folders.IndexOfFolderName(QStringLiteral("/home/u/Media")), -1);
  EXPECT_EQ(Folders.IndexOfFolderName(QStringLiteral("/home/u/media/")), -1);
  EXPECT_EQ(Folders.FindOrAddFolder(QString(), kNow), nullptr);
}

TEST_F(ExplorerFolders, NoTwoFoldersShareAListAndOnlyListNamesAreUsed) {
  // This file is on disk but not in the table. Its name must still count as taken, or a new folder
  // would share it.
  WriteBytes(Dir.filePath(QStringLiteral("20250102030405678.Ini")), "someone else's");
  // Two entries share a list, one name leads out of the folder and one is the table's own file.
  // /a/ keeps its name; the others start at 678, which is taken, and get 679, 680 and 681 in the
  // order they are asked for.
  WriteBytes(Folders.Filename(),
             StoredText({"[0]", "FolderName=/a", "FileName=20250102030405000.Ini", "[1]", "FolderName=/b/",
                         "FileName=20250102030405000.Ini", "[2]", "FolderName=/c/",
                         "FileName=../../etc/passwd", "[3]", "FolderName=/d/", "FileName=Folders.ini"}));
  ASSERT_TRUE(Folders.LoadFromFile());
  EXPECT_EQ(Folders.GetFolders(0)->FolderName(), QStringLiteral("/a/"));
  EXPECT_EQ(Folders.FindOrAddFolder(QStringLiteral("/a"), kNow)->FileName(),
            QStringLiteral("20250102030405000.Ini"));
  // The later of two sharing a list gets its own; a taken name is skipped.
  EXPECT_EQ(Folders.FindOrAddFolder(QStringLiteral("/b"), kNow)->FileName(),
            QStringLiteral("20250102030405679.Ini"));
  EXPECT_EQ(Folders.FindOrAddFolder(QStringLiteral("/c"), kNow)->FileName(),
            QStringLiteral("20250102030405680.Ini"));
  EXPECT_EQ(Folders.FindOrAddFolder(QStringLiteral("/d"), kNow)->FileName(),
            QStringLiteral("20250102030405681.Ini"));

  // The replaced names have to reach the file, or the next load would bring the unusable ones
  // back.
  TExplorerFolderList reread;
  reread.SetFilename(Folders.Filename());
  ASSERT_TRUE(reread.LoadFromFile());
  ASSERT_EQ(reread.Count(), 4);
  EXPECT_EQ(reread.GetFolders(2)->FileName(), QStringLiteral("20250102030405680.Ini"));
}

// The form is 17 digits and .Ini in exactly this letter case, with nothing before or after, so a
// name can't carry a path to another folder.
TEST(ExplorerListFileName, OnlyTheToolsOwnNames) {
  EXPECT_TRUE(IsEntryListFileName(QStringLiteral("20250102030405678.Ini")));
  for (const char* bad : {"", "2025010203040567.Ini", "20250102030405678.ini", "../20250102030405678.Ini",
                          "Folders.ini", "20250102030405678.Ini/x", "a20250102030405678.Ini"})
    EXPECT_FALSE(IsEntryListFileName(QString::fromUtf8(bad))) << bad;
}
