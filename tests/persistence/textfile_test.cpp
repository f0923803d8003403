/*
 * Checks that saving a file either replaces it whole or leaves it untouched, and that text is
 * split, joined, trimmed and loaded by fixed rules. The failure tests write an old file, list its
 * folder, provoke an error through a full disk or a size limit, and hand the save to
 * ExpectFailedSaveKeepsOldFile, which compares message, content and folder. Further save tests
 * cover links, permissions and leftover temporaries. They work on real files in temporary folders,
 * so the order of preparing, listing and saving matters.
 */
#include "persistence/textfile.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "filebytes.h"
#include "persistence/exception.h"
#include "support/filesizelimit.h"

namespace {

QByteArray Filled(qsizetype Size) { return QByteArray(Size, 'n'); }

// Hidden and system entries are included so that a leftover temporary or a dangling link shows up
// too. Sorting by name lets two listings be compared directly.
QStringList Entries(const QString& Folder) {
  return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// A 64 KB tmpfs mounted on a temporary folder: a real small disk that can be
// filled up. Mounting needs root; Mounted() tells whether it was allowed.
class TSmallDisk {
 public:
  TSmallDisk() {
    FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
  }
  // Runs before FDir is destroyed, so the mount is gone when the temporary folder is removed.
  // MNT_DETACH lets the unmount succeed even while something on the disk is still in use.
  ~TSmallDisk() {
    if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return FMounted; }
  QString Path(const QString& Name) const { return FDir.filePath(Name); }
  // Writes a filler file until no byte more fits.
  void Fill() const {
    // Unbuffered, so that a write meets the full disk at once and its result can end the loop; a
    // buffer would accept bytes that never fit.
    QFile filler(Path(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    ASSERT_EQ(filler.write("f", 1), -1) << "the disk should be full";
  }

 private:
  QTemporaryDir FDir;
  bool FMounted = false;
};

// A failed save raises EFileError naming the file and the reason in
// Japanese, leaves the old file as it was and leaves nothing else beside it.
void ExpectFailedSaveKeepsOldFile(const std::function<void()>& Save, const QString& Path,
                                  const QByteArray& Old, const QStringList& FolderBefore,
                                  const QString& Reason) {
  try {
    Save();
    ADD_FAILURE() << "the save reported success";
  } catch (const EFileError& e) {
    // Filling both places in one arg call keeps a percent sign in the path from being taken for a
    // place marker.
    EXPECT_EQ(e.Message(), QStringLiteral("「%1」に書き込めません：%2").arg(Path, Reason));
  }
  EXPECT_EQ(FileBytes(Path), Old);
  // The caller must take FolderBefore right before the save, with its own helper files already in
  // place; an extra name here is a temporary that the failed save left behind.
  EXPECT_EQ(Entries(QFileInfo(Path).path()), FolderBefore);
}

const QString kDiskFull = QStringLiteral(
    "ディスクの空きがありません。空きを作ってから、もう一度保存してください（No space left on device）");

// Sizes of one short write and of several, around the 16 KB a buffered
// writer would keep until the end.
const qsizetype kSaveSizes[] = {1, 4000, 10000, 16384, 40000};

TEST(SaveWholeFile, FullDiskRaisesAndKeepsTheOldFile) {
  TSmallDisk disk;
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root); the file-size-limit test covers the same";
  const QString path = disk.Path(QStringLiteral("List.Ini"));
  const QByteArray old = "\xEF\xBB\xBF[0]\r\nCaption=old\r\n";
  // The old file has to be written before Fill takes the remaining space, and the listing comes
  // after Fill so that it includes the filler.
  WriteFileBytes(path, old);
  disk.Fill();
  const QStringList before = Entries(disk.Path(QString()));
  for (qsizetype size : kSaveSizes) {
    SCOPED_TRACE(size);
    ExpectFailedSaveKeepsOldFile([&] { SaveWholeFile(path, Filled(size)); }, path, old, before, kDiskFull);
  }
  // The same failure must also come through the text writer, which hands over lines instead of
  // bytes.
  ExpectFailedSaveKeepsOldFile(
      [&] {
        SaveTextFileUtf8(path, {QStringLiteral("[0]"), QStringLiteral("Caption=new")}, TByteOrderMark::With);
      },
      path, old, before, kDiskFull);
}

TEST(SaveWholeFile, FailedWriteRaisesAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("List.Ini"));
  const QByteArray old = "old";
  WriteFileBytes(path, old);
  const QStringList before = Entries(dir.path());
  for (qsizetype size : kSaveSizes) {
    SCOPED_TRACE(size);
    if (size <= 100) continue;  // fits under the limit
    const TFileSizeLimit limit(100);
    // Without a working limit the save would succeed and look like a fault of SaveWholeFile, so
    // the test stops here.
    ASSERT_TRUE(limit.Set());
    ExpectFailedSaveKeepsOldFile(
        [&] { SaveWholeFile(path, Filled(size)); }, path, old, before,
        QStringLiteral("ファイルが大きすぎて、この場所には書き込めません（File too large）"));
  }
  // Within the limit nothing is in the way.
  const QByteArray fits = Filled(100);
  {
    // Exactly 100 bytes is the boundary: a file as large as the limit must still be saved.
    const TFileSizeLimit limit(100);
    SaveWholeFile(path, fits);
  }
  EXPECT_EQ(FileBytes(path), fits);
}

TEST(SaveWholeFile, ReplacesALinkAtItsPathAndNeverWritesThroughIt) {
  QTemporaryDir dir, outside;
  const QString target = outside.filePath(QStringLiteral("target.txt"));
  WriteFileBytes(target, "theirs");
  const QString missing = outside.filePath(QStringLiteral("planted.txt"));
  struct {
    const char* Name;
    // Empty stands for the link's own path, which is known only inside the loop. Such a link
    // cannot be opened at all, so the save has to replace it without following it.
    QString PointsAt;
  } cases[] = {
      {"link to a file outside", target},
      {"link to a file not yet there", missing},
      {"link to itself", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = dir.filePath(QStringLiteral("List.Ini"));
    // Clears the regular file the previous round saved, since a link cannot be created over an
    // existing name. In the first round there is nothing to remove, and the result is ignored.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(c.PointsAt.isEmpty() ? path : c.PointsAt, path));
    SaveWholeFile(path, "ours");
    const QFileInfo saved(path);
    EXPECT_FALSE(saved.isSymLink());
    EXPECT_TRUE(saved.isFile());
    EXPECT_EQ(FileBytes(path), "ours");
    EXPECT_EQ(FileBytes(target), "theirs");
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("List.Ini")});
  }
}

TEST(SaveWholeFile, AReplacedFileKeepsItsPermissions) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Private.Ini"));
  WriteFileBytes(path, "old");
  const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  ASSERT_TRUE(QFile::setPermissions(path, owner));
  SaveWholeFile(path, "new");
  EXPECT_EQ(FileBytes(path), "new");
  // The User bits describe whoever runs the test, so they are masked out. The remainder must equal
  // the owner's read and write exactly; group or other access gained from a newly created file
  // would fail here.
  EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
}

TEST(SplitTextLines, StringListRules) {
  // CR LF, a lone CR and a lone LF each end a line, and an ending at the very end adds no empty
  // line. So a, CR, CR LF gives two lines: the first CR ends a, the pair ends an empty one.
  struct {
    QString Text;
    QStringList Lines;
  } cases[] = {
      {QString(), {}},
      {QStringLiteral("a"), {QStringLiteral("a")}},
      {QStringLiteral("a\r\n"), {QStringLiteral("a")}},
      {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("a\nb\rc\r\n"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
      {QStringLiteral("\r\n"), {QString()}},
      {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {QStringLiteral("a\r\r\n"), {QStringLiteral("a"), QString()}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTextLines(c.Text), c.Lines) << c.Text.toStdString();
}

TEST(JoinTextLines, CrLfAfterEveryLine) {
  EXPECT_EQ(JoinTextLines({}), QString());
  // The last line gets its ending too, so an empty last line survives being split again.
  EXPECT_EQ(JoinTextLines({QStringLiteral("a"), QString()}), QStringLiteral("a\r\n\r\n"));
}

TEST(TrimControl, BlanksAndControlsOnlyNotIdeographicSpace) {
  EXPECT_EQ(TrimControl(u"\t a b \r\x01"), QStringLiteral("a b"));
  EXPECT_EQ(TrimControl(u"\u3000a\u3000"), QStringLiteral("\u3000a\u3000"));
  EXPECT_EQ(TrimControlLeft(u"  a "), QStringLiteral("a "));
}

TEST(SaveWholeFile, RemovesOnlyItsOwnStaleTemporaries) {
  QTemporaryDir dir;
  const auto at = [&](const QString& Name) { return dir.filePath(Name); };
  const QDateTime stale = QDateTime::currentDateTime().addSecs(-3600);
  const auto make = [&](const QString& Name, const QDateTime& Time) {
    WriteFileBytes(at(Name), "leftover");
    // The time is set after the content, because writing would move it back to now. Qt needs the
    // file open for this, and ReadWrite does not truncate it.
    QFile file(at(Name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(Time, QFileDevice::FileModificationTime));
  };
  WriteFileBytes(at(QStringLiteral("elsewhere.txt")), "x");
  WriteFileBytes(at(QStringLiteral("List.Ini")), "old");
  // What a save killed between writing and renaming leaves.
  make(QStringLiteral("List.Ini.plenvik-save-XuQrMv"), stale);
  // Both names that must go consist of the full file name, the marker and exactly six letters, and
  // are an hour old. The names below miss this by a missing marker, five or seven characters, a
  // digit, or another file name or letter case.
  make(QStringLiteral("List.Ini.plenvik-save-abcdef"), stale);
  // A user's own copies, a save of another program still under way, and
  // names that only look like ours: all stay.
  const QStringList kept = {QStringLiteral("List.Ini.plenvik-save-RrBRCm"),
                            QStringLiteral("List.Ini.backup"),
                            QStringLiteral("List.Ini.Backup"),
                            QStringLiteral("List.Ini.before"),
                            QStringLiteral("List.Ini.orignl"),
                            QStringLiteral("List.Ini.XuQrMv"),
                            QStringLiteral("List.Ini.plenvik-save-AbCdE"),
                            QStringLiteral("List.Ini.plenvik-save-AbCdEfG"),
                            QStringLiteral("List.Ini.plenvik-save-AbC1Ef"),
                            QStringLiteral("list.ini.plenvik-save-XuQrMv"),
                            QStringLiteral("Other.Ini.plenvik-save-XuQrMv"),
                            QStringLiteral("List.Ini.plenvik-save-Folder"),
                            QStringLiteral("List.Ini.plenvik-save-LinkTo")};
  make(kept[0], QDateTime::currentDateTime());
  // Depends on the order of the list: entry 0 is made fresh above, and the last two become a
  // folder and a link below, so this covers 1 to 10.
  for (int i = 1; i < kept.size() - 2; ++i) make(kept[i], stale);
  ASSERT_TRUE(QDir(dir.path()).mkdir(kept[kept.size() - 2]));
  ASSERT_TRUE(QFile::link(at(QStringLiteral("elsewhere.txt")), at(kept.back())));

  SaveWholeFile(at(QStringLiteral("List.Ini")), "new");
  QStringList expected = kept;
  expected << QStringLiteral("List.Ini") << QStringLiteral("elsewhere.txt");
  // Entries returns names in sorted order, so the expected list needs the same.
  expected.sort();
  EXPECT_EQ(Entries(dir.path()), expected);
  EXPECT_EQ(FileBytes(at(QStringLiteral("elsewhere.txt"))), "x");
  EXPECT_EQ(FileBytes(at(QStringLiteral("List.Ini.backup"))), "leftover");
}

TEST(LoadTextFileDetectEncoding, ReadsFilesAndRaisesOnUnreadable) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("voice.txt"));
  // 22 is the 11 UTF-16 units of the text at two bytes each, without the terminating zero.
  WriteFileBytes(path, "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(u"ずんだもん＞こんにちは"), 22));
  EXPECT_EQ(LoadTextFileDetectEncoding(path), QStringLiteral("ずんだもん＞こんにちは"));
  EXPECT_THROW(LoadTextFileDetectEncoding(dir.filePath(QStringLiteral("missing.txt"))), EFileError);
}

}  // namespace
