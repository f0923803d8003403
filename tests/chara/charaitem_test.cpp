// Characters and their files: names, shared files, loading and deleting.
#include "chara/charaitem.h"

#include <gtest/gtest.h>

#include <QFile>

#include "chara/charafaceitem.h"
#include "chara/charapsditem.h"
#include "charatest.h"
#include "persistence/appfolder.h"
#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

// Checks that a character's data files follow from the base name of its PSD alone, and what that
// sharing means. CharaBaseName cuts the name, the file name getters of TCharaItem build paths from
// it, and DeleteFileData takes a list of the other characters to decide whether the files may go.
// The remaining tests save and load the character list, and load costumes and expressions from the
// files a character points to.
TEST(CharaBaseName, FolderCutAtEitherSeparatorAndOneExtension) {
  // A leading dot does not start an extension, so ".hidden" stays whole, and a path ending in a
  // separator has an empty base name.
  struct {
    const char* FileName;
    const char* Base;
  } cases[] = {
      {"C:\\a\\girl1.psd", "girl1"},
      {"/home/u/girl1.psd", "girl1"},
      {"D:\\b/mixed\\girl1.PSD", "girl1"},
      {"girl.v2.psd", "girl.v2"},
      {"noext", "noext"},
      {"/a/.hidden", ".hidden"},
      {"/a/b/", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CharaBaseName(QString::fromUtf8(c.FileName)), QString::fromUtf8(c.Base));
}

class CharaFiles : public ::testing::Test {
 public:
  TTestDataFolder Folder;
  // The two texts are joined as they are, with no separator added, so Relative starts without one.
  QString Data(const char* Relative) const { return AppFolderRoot() + QString::fromUtf8(Relative); }

  // The list owns the new item; the returned pointer is borrowed and only valid while the item
  // lives.
  static TCharaItem* AddChara(TCharaList& List, const char* FileName) {
    TCharaItem* item = List.AddNew();
    item->SetFileName(QString::fromUtf8(FileName));
    return item;
  }
};

TEST_F(CharaFiles, CharactersOfTheSameBaseNameShareTheirFiles) {
  TCharaList list;
  const TCharaItem* a = AddChara(list, "C:\\a\\girl1.psd");
  const TCharaItem* b = AddChara(list, "/b/girl1.psd");
  EXPECT_EQ(a->CharaFileName(), Data("Chara/girl1.Ini"));
  EXPECT_EQ(a->FaceFileName(), Data("Face/girl1.Ini"));
  EXPECT_EQ(a->ElementFileName(), Data("Element/girl1.Ini"));
  EXPECT_EQ(a->DressFileName(), Data("Dress/girl1.Ini"));
  EXPECT_EQ(b->CharaFileName(), a->CharaFileName());
  EXPECT_EQ(b->FaceFileName(), a->FaceFileName());
  EXPECT_EQ(b->ElementFileName(), a->ElementFileName());
  // The list of characters has one fixed file that depends on no character.
  EXPECT_EQ(CharaListFileName(), Data("PSD/PSDList.Ini"));
}

TEST_F(CharaFiles, DeletingACharacterKeepsFilesAnotherStillUses) {
  TCharaList list;
  TCharaItem* first = AddChara(list, "a/girl1.psd");
  AddChara(list, "b/girl1.psd");
  TCharaItem* lone = AddChara(list, "c/boy.psd");
  // Entries 0 to 3 are the files shared by both girl1 characters, 4 to 6 belong to boy. The last
  // loop of the test counts on this order.
  const QString files[] = {first->CharaFileName(),   first->FaceFileName(), first->DressFileName(),
                           first->ElementFileName(), lone->CharaFileName(), lone->FaceFileName(),
                           lone->ElementFileName()};
  for (const QString& file : files) WriteFileBytes(file, "x");

  // The first girl1 goes; the second still maps to the same files.
  std::unique_ptr<TCharaItem> removed = list.Extract(first);
  // Extract hands over ownership, so the item is still alive here although the list no longer
  // holds it. The list it is given now contains the other girl1 and boy.
  removed->DeleteFileData(list);
  for (const QString& file : files) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();

  // Its own entry still in the list does not count as another user.
  lone->DeleteFileData(list);
  EXPECT_FALSE(QFile::exists(lone->CharaFileName()));
  EXPECT_FALSE(QFile::exists(lone->FaceFileName()));
  EXPECT_FALSE(QFile::exists(lone->ElementFileName()));  // its dress file was missing: no error

  // The last girl1 takes the shared files with it; a name differing only in
  // case still shares them on a case-blind file system, so it keeps them.
  TCharaList rest;
  AddChara(rest, "d/GIRL1.psd");
  // After the extraction list[0] is the second girl1. The only entry in rest is GIRL1, which is
  // enough to keep the files.
  list[0]->DeleteFileData(rest);
  EXPECT_TRUE(QFile::exists(files[0]));
  // With an empty list nobody else uses the files, so all four are deleted.
  list[0]->DeleteFileData(TCharaList());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(QFile::exists(files[i])) << files[i].toStdString();
}

// The first and third entries are equal and the result is 2, so a later duplicate hides an earlier
// one. The comparison respects case.
TEST_F(CharaFiles, IndexOfFileNameFindsTheLastExactMatch) {
  TCharaList list;
  AddChara(list, "/x/a.psd");
  AddChara(list, "/x/b.psd");
  AddChara(list, "/x/a.psd");
  EXPECT_EQ(list.IndexOfFileName("/x/a.psd"), 2);
  EXPECT_EQ(list.IndexOfFileName("/x/b.psd"), 1);
  EXPECT_EQ(list.IndexOfFileName("/X/A.psd"), -1);
  EXPECT_EQ(list.GetPSDs(1)->FileName(), "/x/b.psd");
}

TEST_F(CharaFiles, CharacterListFileKeepsThePsdUnderFileName) {
  TCharaList list;
  // SetFilename names the file of the list itself, while SetFileName on an item names its PSD; the
  // two differ only in one letter's case.
  list.SetFilename(CharaListFileName());
  TCharaItem* item = AddChara(list, "C:\\chara\\girl1.psd");
  item->SetName("ずんだ");
  item->SetThumbnailX(-4);
  item->SetThumbnailScale(64);
  list.SaveToFile();
  EXPECT_EQ(FileBytes(list.Filename()), kBom + Lines({"[0]", "FileName=C:\\chara\\girl1.psd", "Name=ずんだ",
                                                      "ThumbnailX=-4", "ThumbnailY=0", "ThumbnailScale=64"}));
  TCharaList back;
  back.SetFilename(list.Filename());
  back.LoadFromFile();
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back[0]->FileName(), "C:\\chara\\girl1.psd");
  // Only the PSD path is stored. The item's own file name is not filled from the "FileName" key.
  EXPECT_EQ(back[0]->Filename(), QString());
}

// The largest scale accepted is 300000; 300001 reads as 0, as does text that is no number.
// Negative values pass unchanged.
TEST(ThumbnailScale, SidesNoCanvasCanHaveReadAsTheWholePicture) {
  struct {
    const char* Text;
    int Scale;
  } cases[] = {{"64", 64},    {"0", 0},          {"-5", -5}, {"300000", 300000},
               {"300001", 0}, {"2147483647", 0}, {"x", 0}};
  for (const auto& c : cases) {
    TCharaItem item;
    // Starts from a value no case expects, so a 0 proves that the line was read and not skipped.
    item.SetThumbnailScale(7);
    item.DeserializeFromStrings(QStringList{QStringLiteral("ThumbnailScale=") + c.Text});
    EXPECT_EQ(item.ThumbnailScale(), c.Scale) << c.Text;
  }
}

TEST_F(CharaFiles, LoadingCostumesAndExpressionsEmptiesTheListsFirst) {
  TCharaList list;
  const TCharaItem* chara = AddChara(list, "/p/girl1.psd");
  WriteFileBytes(chara->CharaFileName(), kBom + "[0]\r\n{Root}\r\nName=制服\r\n");
  WriteFileBytes(chara->FaceFileName(), kBom + "[0]\r\nFaceStr=[0]&n&aElement&e目&n&a\r\nName=笑顔\r\n");

  TCharaPSDList costumes;
  // An old entry that would leave a count of 2 if loading only appended.
  costumes.AddNew()->SetName("stale");
  chara->LoadCharaPSD(costumes);
  EXPECT_EQ(costumes.FileName(), chara->CharaFileName());
  ASSERT_EQ(costumes.Count(), 1);
  EXPECT_EQ(costumes[0]->Name(), "制服");

  TCharaFaceList faces;
  faces.AddNew();
  chara->LoadCharaFace(faces);
  EXPECT_EQ(faces.Filename(), chara->FaceFileName());
  ASSERT_EQ(faces.Count(), 1);
  EXPECT_EQ(faces.GetFaces(0)->Name(), "笑顔");
  EXPECT_EQ(faces[0]->Faces()[0]->Element(), "目");

  // A character without files: empty lists pointed at its files.
  const TCharaItem* other = AddChara(list, "/p/boy.psd");
  // Both lists still hold girl1's entries at this point, so the missing files must not stop them
  // from being emptied.
  other->LoadCharaPSD(costumes);
  other->LoadCharaFace(faces);
  EXPECT_EQ(costumes.Count(), 0);
  EXPECT_EQ(faces.Count(), 0);
  EXPECT_EQ(costumes.FileName(), other->CharaFileName());
}

}  // namespace
