// Expressions: the "Face" list file with its parts text, and showing an
// expression's parts in a PSD.
#include "chara/charafaceitem.h"

#include <gtest/gtest.h>

#include "chara/psd/psdimageaviutl2.h"
#include "charatest.h"
#include "persistence/filebytes.h"

namespace {

// Checks that the parts of an expression survive the list file and switch the right layers in a
// PSD. The first test builds a list, compares the saved bytes and loads them into a second list.
// The other hands a parts list to ElementToPSD and reads the visible layers back from the image.
TEST(FaceFile, PartsTextComesFirstThenTheEntry) {
  QTemporaryDir dir;
  TCharaFaceList list;
  list.SetFilename(dir.filePath("girl1.Ini"));
  TCharaFaceItem* smile = list.AddNew();
  TListViewFacePart* eyes = smile->Faces().AddNew();
  eyes->SetElement("目");
  eyes->SetPart("*閉じ");
  TListViewFacePart* mouth = smile->Faces().AddNew();
  mouth->SetElement("口");
  mouth->SetPart("a=b,c");
  smile->SetFileName("C:\\p\\girl1.psd");
  smile->SetThumbnailScale(32);
  list.AddNew();
  list.SaveToFile();
  // The parts are a small list file of their own, packed into one value, so their text is escaped
  // twice. The part "a=b,c" first becomes "a&eb&cc"; packing then doubles each & and gives
  // "a&&eb&&cc". A line end of the inner text becomes &n&a.
  EXPECT_EQ(
      FileBytes(list.Filename()),
      kBom + Lines({"[0]",
                    "FaceStr=[0]&n&aElement&e目&n&aPart&e*閉じ&n&a[1]&n&aElement&e口&n&aPart&ea&&eb&&cc&n&a",
                    "FileName=C:\\p\\girl1.psd", "Name=新しい表情", "ThumbnailX=0", "ThumbnailY=0",
                    "ThumbnailScale=32", "[1]", "FaceStr=", "FileName=", "Name=新しい表情", "ThumbnailX=0",
                    "ThumbnailY=0", "ThumbnailScale=0"}));

  TCharaFaceList back;
  back.SetFilename(list.Filename());
  ASSERT_TRUE(back.LoadFromFile());
  ASSERT_EQ(back.Count(), 2);
  const TListViewFaceParts& parts = back.GetFaces(0)->Faces();
  ASSERT_EQ(parts.Count(), 2);
  EXPECT_EQ(parts[1]->Part(), "a=b,c");
  EXPECT_EQ(parts.IndexOfElement("口"), 1);
  EXPECT_EQ(back[1]->Faces().Count(), 0);
}

TEST(FaceParts, ElementToPSDShowsEachChosenPart) {
  QTemporaryDir dir;
  TPSDImageAviUtl2 image;
  image.LoadFromFile(WritePsd(dir, "girl1.psd", ThreeElementDocument()));
  TListViewFaceParts parts;
  for (const auto& [element, part] : {std::pair{"eyes", "*closed"}, {"Mouth", "*I"}, {"Nose", "*X"}}) {
    TListViewFacePart* entry = parts.AddNew();
    entry->SetElement(element);
    entry->SetPart(part);
  }
  // The lookup in the list ignores case, unlike the match against the image's elements further
  // down.
  EXPECT_EQ(parts.IndexOfElement("MOUTH"), 1);
  EXPECT_EQ(parts.IndexOfElement("Hair"), -1);
  parts.ElementToPSD(image);
  QStringList shown;
  for (const TPsdFileLayer* layer : image.Layers())
    if (layer->Name().startsWith(u'*') && layer->TreeVisible()) shown << layer->Name();
  // Sorted so that the comparison does not depend on the order of the layers.
  shown.sort();
  // Element names match exactly, so "eyes" changes nothing; a part name
  // matches without case.
  EXPECT_EQ(shown, QStringList({"*I", "*Open", "*Up"}));
  // With the exact name the first entry takes effect, and *Closed replaces *Open.
  parts[0]->SetElement("Eyes");
  parts.ElementToPSD(image);
  shown.clear();
  for (const TPsdFileLayer* layer : image.Layers())
    if (layer->Name().startsWith(u'*') && layer->TreeVisible()) shown << layer->Name();
  shown.sort();
  EXPECT_EQ(shown, QStringList({"*Closed", "*I", "*Up"}));
}

}  // namespace
