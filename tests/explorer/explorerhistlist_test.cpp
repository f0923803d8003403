/*
 * Checks the history of shown folders and the path and style helpers it rests on. AddHist
 * normalises the path, detects the style from the names in the folder, puts the entry first and
 * saves the list. On the way it drops folders that no longer exist and keeps ten at most. Reading
 * a file applies the same normal form and limit.
 */
#include "explorer/explorerhistlist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "explorer/explorerpath.h"
#include "explorertest.h"

namespace {

class ExplorerHist : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Hist.SetFilename(Dir.filePath(QStringLiteral("ExplorerHist.Ini")));
  }
  // A folder under the test folder, created with the given entries
  // (a name ending in "/" is a sub-folder).
  QString Folder(const QString& Name, const QStringList& Entries = {}) {
    const QString folder = Dir.filePath(Name);
    QDir().mkpath(folder);
    for (const QString& entry : Entries) {
      if (entry.endsWith(u'/'))
        QDir().mkpath(folder + u'/' + entry);
      else
        WriteBytes(folder + u'/' + entry, "x");
    }
    return folder;
  }
  QStringList Folders() const {
    QStringList names;
    for (const TExplorerHistItem* item : Hist) names << item->FolderName();
    return names;
  }

  QTemporaryDir Dir;
  TExplorerHistList Hist;
};

}  // namespace

// Pictures, sounds and aliases each have a style; a mix of these kinds gives esNormal, and so does
// a folder with none of them. Text files and sub-folders don't count, and extensions match in
// either letter case. The files hold a single byte, so the names alone decide.
TEST(ExplorerStyle, DetectedFromTheNamesInsideTheFolder) {
  struct TCase {
    const char* Name;
    QStringList Entries;
    TExplorerStyle Style;
  };
  const TCase cases[] = {
      {"empty", {}, TExplorerStyle::esNormal},
      {"pictures beside text", {"a.png", "b.JPG", "readme.txt"}, TExplorerStyle::esPicture},
      {"every picture extension", {"a.jpeg", "b.bmp", "c.gif", "d.webp", "e.TGA"}, TExplorerStyle::esPicture},
      {"sounds", {"a.wav", "b.mp3", "c.ogg", "d.flac", "e.aac", "f.M4A"}, TExplorerStyle::esSound},
      {"a picture and a sound", {"a.png", "b.wav"}, TExplorerStyle::esNormal},
      {"a sub-folder and an alias", {"Sub/", "c.object"}, TExplorerStyle::esAlias},
      {"alias, picture and sound", {"a.object", "b.png", "c.wav"}, TExplorerStyle::esNormal},
      {"no extension, hidden", {"png", ".hidden", "x.png.txt"}, TExplorerStyle::esNormal},
      {"only the last dot counts", {"clip.wav.png"}, TExplorerStyle::esPicture},
  };
  QTemporaryDir dir;
  int n = 0;
  for (const TCase& c : cases) {
    const QString folder = dir.filePath(QString::number(n++));
    QDir().mkpath(folder);
    for (const QString& entry : c.Entries) {
      if (entry.endsWith(u'/'))
        QDir().mkpath(folder + u'/' + entry);
      else
        WriteBytes(folder + u'/' + entry, "x");
    }
    EXPECT_EQ(DetectFolderStyle(folder), c.Style) << c.Name;
  }
  EXPECT_EQ(DetectFolderStyle(dir.filePath(QStringLiteral("missing"))), TExplorerStyle::esNormal);
  EXPECT_EQ(DetectFolderStyle(QString()), TExplorerStyle::esNormal);
}

TEST(ExplorerPath, NormalFormAndNames) {
  EXPECT_EQ(NormalFolderPath(QStringLiteral("/a/Media")), QStringLiteral("/a/Media/"));
  EXPECT_EQ(NormalFolderPath(QStringLiteral("/a/Media/")), QStringLiteral("/a/Media/"));
  EXPECT_EQ(NormalFolderPath(QStringLiteral("/a//Media///")), QStringLiteral("/a/Media/"));
  EXPECT_EQ(NormalFolderPath(QStringLiteral("/a/./b/../Media")), QStringLiteral("/a/Media/"));
  // The root is its own closing slash and must not become //. An empty path stays empty, so it
  // can't be taken for the root.
  EXPECT_EQ(NormalFolderPath(QStringLiteral("/")), QStringLiteral("/"));
  EXPECT_EQ(NormalFolderPath(QString()), QString());
  EXPECT_EQ(LastPathPart(QStringLiteral("/a/Media/")), QStringLiteral("Media"));
  EXPECT_EQ(LastPathPart(QStringLiteral("/")), QStringLiteral("/"));
  EXPECT_EQ(EntryNameOf(QStringLiteral("/m/my.song.wav")), QStringLiteral("my.song"));
  EXPECT_EQ(EntryNameOf(QStringLiteral("/m/Clips")), QStringLiteral("Clips"));
  // The dot belongs to the folder, so the last path part has to be split off before the extension
  // is looked for.
  EXPECT_EQ(EntryNameOf(QStringLiteral("/m.d/noext")), QStringLiteral("noext"));
}

TEST_F(ExplorerHist, GoldenFileNewestFirst) {
  const QString media = Folder(QStringLiteral("Media"), {"a.png"});
  const QString voices = Folder(QStringLiteral("声"), {"a.wav"});
  ASSERT_NE(Hist.AddHist(media), nullptr);
  TExplorerHistItem* added = Hist.AddHist(voices + u'/');
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added, Hist.GetHists(0));
  const QByteArray root = Dir.path().toUtf8();
  EXPECT_EQ(
      FileBytes(Hist.Filename()),
      StoredText({"[0]", QByteArray("FolderName=" + root + "/声/").constData(), "Name=声", "Style=2", "[1]",
                  QByteArray("FolderName=" + root + "/Media/").constData(), "Name=Media", "Style=1"}));
}

TEST_F(ExplorerHist, AddingAKnownFolderMovesItUpWithAFreshStyle) {
  const QString a = Folder(QStringLiteral("A"), {"x.png"});
  const QString b = Folder(QStringLiteral("B"));
  Hist.AddHist(a);
  Hist.AddHist(b);
  // B was added last, so A is at 1. Adding A again replaces both its name and its style: the name
  // comes from the path once more, and the new sound beside the picture makes the folder esNormal.
  Hist.GetHists(1)->SetName(QStringLiteral("renamed"));
  WriteBytes(a + QStringLiteral("/y.wav"), "x");
  TExplorerHistItem* again = Hist.AddHist(a + QStringLiteral("/"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Folders(), QStringList({a + u'/', b + u'/'}));
  EXPECT_EQ(again->Style(), int(TExplorerStyle::esNormal));
  EXPECT_EQ(again->Name(), QStringLiteral("A"));
}

TEST_F(ExplorerHist, AFileDropAndAFolderDropNameOneEntry) {
  const QString a = Folder(QStringLiteral("A"));
  Hist.AddHist(a);
  Hist.AddHist(a + QStringLiteral("/"));
  Hist.AddHist(a + QStringLiteral("//./"));
  EXPECT_EQ(Folders(), QStringList({a + u'/'}));
  // Unlike the folder table, the history normalises the path it is asked for, so the form without
  // the closing slash finds the entry too.
  EXPECT_EQ(Hist.IndexOfFolderName(a), 0);
  EXPECT_EQ(Hist.IndexOfFolderName(a + u'/'), 0);
  // Paths compare exactly: another letter case or surrounding blanks are other folders.
  EXPECT_EQ(Hist.IndexOfFolderName(a.toUpper()), -1);
  EXPECT_EQ(Hist.IndexOfFolderName(u' ' + a), -1);
  EXPECT_EQ(Hist.IndexOfFolderName(QString()), -1);
}

TEST_F(ExplorerHist, TenFoldersAtMostAndMissingFoldersDrop) {
  QStringList added;
  for (int i = 0; i < 11; ++i) {
    // Putting each path first mirrors the list's own order. After eleven folders the first ten
    // paths are the expected content, and F0 has fallen out.
    added.prepend(Folder(QStringLiteral("F%1").arg(i)) + u'/');
    ASSERT_NE(Hist.AddHist(added.front()), nullptr);
  }
  EXPECT_EQ(Hist.Count(), 10);
  EXPECT_EQ(Folders(), added.mid(0, 10));

  ASSERT_TRUE(QDir(Dir.filePath(QStringLiteral("F5"))).removeRecursively());
  // This folder doesn't exist and can't be added, yet the call still drops F5, which was just
  // deleted from disk, and so takes ten entries to nine.
  EXPECT_EQ(Hist.AddHist(Dir.filePath(QStringLiteral("gone"))), nullptr);
  EXPECT_EQ(Hist.Count(), 9);
  EXPECT_EQ(Hist.IndexOfFolderName(Dir.filePath(QStringLiteral("F5"))), -1);
  EXPECT_EQ(Hist.IndexOfFolderName(Dir.filePath(QStringLiteral("gone"))), -1);
  EXPECT_EQ(Hist.AddHist(QString()), nullptr);

  // Nine entries on rereading show that the dropped folder was saved although nothing was added.
  TExplorerHistList reread;
  reread.SetFilename(Hist.Filename());
  ASSERT_TRUE(reread.LoadFromFile());
  EXPECT_EQ(reread.Count(), 9);
}

TEST_F(ExplorerHist, DeleteAndStyleLookups) {
  Hist.AddHist(Folder(QStringLiteral("P"), {"a.png"}));
  Hist.AddHist(Folder(QStringLiteral("S"), {"a.wav"}));
  // S was added last and is at 0, P at 1. Style 1 is pictures and 2 is sounds.
  EXPECT_EQ(Hist.IndexOfStyle(1), 1);
  EXPECT_EQ(Hist.IndexOfStyle(2), 0);
  EXPECT_EQ(Hist.IndexOfStyle(3), -1);
  // Both indexes lie just outside the valid 0 to 1 and are ignored.
  Hist.DeleteHist(-1);
  Hist.DeleteHist(2);
  EXPECT_EQ(Hist.Count(), 2);
  Hist.DeleteHist(0);
  EXPECT_EQ(Hist.Count(), 1);
  EXPECT_EQ(Hist.IndexOfStyle(1), 0);
}

TEST_F(ExplorerHist, ReadingBringsOldFilesIntoTheNormalForm) {
  const QString a = Folder(QStringLiteral("A"));
  // With the loop below, 15 entries are read. The second spelling of A is a duplicate of the
  // first, and the entry without a folder is dropped; that leaves 13, which the limit cuts to ten.
  QByteArray text = "[0]\r\nFolderName=" + a.toUtf8() +
                    "\r\nName=A\r\nStyle=1\r\n[1]\r\nFolderName=" + a.toUtf8() +
                    "/\r\nName=again\r\n[2]\r\nName=no folder\r\n";
  // A header that is not a number still starts an entry.
  for (int i = 0; i < 12; ++i) text += "[x]\r\nFolderName=/f" + QByteArray::number(i) + "\r\n";
  WriteBytes(Hist.Filename(), text);
  ASSERT_TRUE(Hist.LoadFromFile());
  ASSERT_EQ(Hist.Count(), 10);
  EXPECT_EQ(Hist.GetHists(0)->FolderName(), a + u'/');
  // A is an empty folder and would be detected as esNormal, so the 1 shows that reading keeps the
  // stored style.
  EXPECT_EQ(Hist.GetHists(0)->Style(), 1);
  EXPECT_EQ(Hist.GetHists(1)->FolderName(), QStringLiteral("/f0/"));
}
