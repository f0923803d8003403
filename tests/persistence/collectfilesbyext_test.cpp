/*
 * Runs CollectFilesByExt over real files in a temporary folder. The fixture creates files by
 * relative path, then each test passes a mix of folders and single files and compares the complete
 * list, so order and repeats matter as much as membership.
 */
#include "persistence/collectfilesbyext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "filebytes.h"

namespace {

class CollectFiles : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Path(const QString& Relative) const { return Dir.filePath(Relative); }
  void Make(const QString& Relative) {
    // QFile does not create missing parent folders when it opens a file for writing.
    QDir().mkpath(QFileInfo(Path(Relative)).path());
    WriteFileBytes(Path(Relative), "8BPS");
  }
};

TEST_F(CollectFiles, OwnFilesFirstThenSubFoldersDepthFirst) {
  Make(QStringLiteral("chara/b.PSD"));
  Make(QStringLiteral("chara/a/inner.psd"));
  Make(QStringLiteral("chara/a/deep/deeper.psd"));
  Make(QStringLiteral("chara/c/last.psd"));
  Make(QStringLiteral("chara/a.psd"));
  Make(QStringLiteral("chara/notes.txt"));
  Make(QStringLiteral("chara/psd"));  // no extension
  Make(QStringLiteral("single.Psd"));

  QStringList list = {QStringLiteral("kept")};
  // The missing path and the .txt file named directly must both add nothing, without stopping the
  // walk.
  CollectFilesByExt({Path(QStringLiteral("chara")), Path(QStringLiteral("single.Psd")),
                     Path(QStringLiteral("gone")), Path(QStringLiteral("chara/notes.txt"))},
                    {QStringLiteral(".PSD")}, &list);
  // Folder a comes after b.PSD because a folder's own files go first, and a/deep is finished
  // before c is entered.
  const QStringList expected = {QStringLiteral("kept"),
                                Path(QStringLiteral("chara/a.psd")),
                                Path(QStringLiteral("chara/b.PSD")),
                                Path(QStringLiteral("chara/a/inner.psd")),
                                Path(QStringLiteral("chara/a/deep/deeper.psd")),
                                Path(QStringLiteral("chara/c/last.psd")),
                                Path(QStringLiteral("single.Psd"))};
  EXPECT_EQ(list, expected);

  CollectFilesByExt({Path(QStringLiteral("chara"))}, {QStringLiteral(".psd")}, nullptr);  // no list: nothing
}

TEST_F(CollectFiles, LinkLoopEndsAndDuplicatesStay) {
  Make(QStringLiteral("top/x.png"));
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("top")), Path(QStringLiteral("top/loop"))));
  QStringList list;
  CollectFilesByExt({Path(QStringLiteral("top")), Path(QStringLiteral("top/x.png"))},
                    {QStringLiteral(".jpg"), QStringLiteral(".png")}, &list);
  // One entry comes from walking top, one from naming the file; none appears under top/loop.
  EXPECT_EQ(list, QStringList({Path(QStringLiteral("top/x.png")), Path(QStringLiteral("top/x.png"))}));
}

}  // namespace
