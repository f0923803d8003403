// The element file of a character: its bytes, its reading, and elements
// derived from a PSD, saved and read back.
#include <gtest/gtest.h>

#include <QFile>

#include "chara/charaitem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "charatest.h"
#include "persistence/exception.h"
#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

// Every element and part as one text, for comparing lists.
QString Describe(const TPSDElementList& List) {
  QStringList out;
  for (const TPSDElementItem* element : List) {
    // An element is "Name|Caption" and each of its parts follows on an indented line with six
    // fields. Empty fields keep their bars, so "p||0|0||" is a part with only a name.
    out << element->Name() + u'|' + element->Caption();
    for (const TPSDElementPart* part : element->Parts())
      out << QStringLiteral("  %1|%2|%3|%4|%5|%6")
                 .arg(part->Name(), part->LayerName())
                 .arg(part->LayerIndex())
                 .arg(part->ElementPartIndex())
                 .arg(part->Caption(), part->Hint());
  }
  return out.join(u'\n');
}

QStringList TextLines(const QByteArray& Utf8) {
  // The text ends with CR LF, which would otherwise leave an empty last line after the split.
  return QString::fromUtf8(Utf8).split("\r\n", Qt::SkipEmptyParts);
}

TEST(ElementFile, RootLinesArePlainAndEmptyOnesLeftOut) {
  QTemporaryDir dir;
  TPSDElementList list;
  list.SetFileName(dir.filePath("girl1.Ini"));
  TPSDElementItem* eyes = list.AddNew();
  // Comma and equals sign in one name show the two ways of writing: the root section keeps them as
  // they are, while the same characters in the part's LayerName become "&c" and "&e".
  eyes->SetName("目,左=L");
  eyes->SetCaption("目");
  TPSDElementPart* part = eyes->Parts().AddNew();
  part->SetName("*開き");
  part->SetCaption("*開き");
  part->SetLayerName("!顔/目,左=L/*開き");
  part->SetLayerIndex(3);
  part->SetElementPartIndex(4);
  // An element leaves its Caption line out when it is empty, so section [1] holds just the name. A
  // part is different and still writes its empty "Hint=".
  list.AddNew()->SetName("口");  // no caption, no parts
  list.SaveToFile();
  EXPECT_EQ(FileBytes(list.FileName()),
            kBom + Lines({"[0]", "{root}", "Name=目,左=L", "Caption=目", "{0}", "Name=*開き",
                          "LayerName=!顔/目&c左&eL/*開き", "LayerIndex=3", "ElementPartIndex=4",
                          "Caption=*開き", "Hint=", "[1]", "{root}", "Name=口"}));

  TPSDElementList back;
  back.SetFileName(list.FileName());
  back.AddNew();  // emptied by the load
  ASSERT_TRUE(back.LoadFromFile());
  // The escaped layer path has to come back as it was set, and the element added before the load
  // must be gone.
  EXPECT_EQ(Describe(back), Describe(list));
}

TEST(ElementFile, ReadingTakesEveryNumberedSectionPastGaps) {
  struct {
    // Elements is the expected Describe text. Section numbers are not kept as positions: [0] and
    // [2] become the first and second element. The rows also show that "name" is accepted for
    // "Name", that a value runs on after its first equals sign ("a=b"), and that an index that is
    // no number reads as 0.
    const char* Name;
    const char* Text;
    const char* Elements;
  } cases[] = {
      {"element without part sections", "[0]\r\n{root}\r\nName=Eyes\r\n", "Eyes|"},
      {"no sections at all", "Name=Eyes\r\n", ""},
      {"gap in elements", "[0]\r\n{root}\r\nname=A\r\n[2]\r\n{root}\r\nName=C\r\n", "A|\nC|"},
      {"gap in parts", "[0]\r\n{root}\r\nName=A\r\nCaption=a=b\r\n{0}\r\nName=p\r\n{2}\r\nName=q\r\n",
       "A|a=b\n  p||0|0||\n  q||0|0||"},
      {"no root section", "[0]\r\n{0}\r\nName=p\r\nElementPartIndex=x\r\n", "|\n  p||0|0||"},
  };
  for (const auto& c : cases) {
    TPSDElementList list;
    list.LoadFromSectionStrings(TextLines(c.Text));
    EXPECT_EQ(Describe(list), QString::fromUtf8(c.Elements)) << c.Name;
  }
}

class CharaElements : public ::testing::Test {
 public:
  TTestDataFolder Folder;
  QTemporaryDir Dir;
};

TEST_F(CharaElements, MissingFileIsBuiltFromThePsdAndSaved) {
  const QString psd = WritePsd(Dir, "girl.v2.psd", ThreeElementDocument());
  TPSDImageAviUtl2 image;
  image.LoadFromFile(psd);
  TCharaItem chara;
  chara.SetFileName(psd);
  TPSDElementList elements;
  chara.LoadCharaElements(elements, image);
  // Just the last suffix is replaced, so "girl.v2.psd" gives "girl.v2.Ini" and keeps the inner
  // dot.
  EXPECT_EQ(elements.FileName(), AppFolderRoot() + "Element/girl.v2.Ini");
  ASSERT_EQ(elements.Count(), 3);
  EXPECT_EQ(Describe(elements), Describe(image.Elements()));
  ASSERT_TRUE(QFile::exists(elements.FileName()));

  // The stored file wins over the PSD from then on.
  TPSDElementList edited;
  edited.SetFileName(elements.FileName());
  edited.LoadFromFile();
  // The caption is changed in the file alone. The image still derives the old one, so the reloaded
  // caption tells which source was used.
  edited[0]->SetCaption("まぶた");
  edited.SaveToFile();
  TPSDElementList again;
  chara.LoadCharaElements(again, image);
  EXPECT_EQ(again[0]->Caption(), "まぶた");
}

TEST_F(CharaElements, AnUndecodableFileRaisesAndIsNotRebuilt) {
  const QString psd = WritePsd(Dir, "girl1.psd", ThreeElementDocument());
  TPSDImageAviUtl2 image;
  image.LoadFromFile(psd);
  TCharaItem chara;
  chara.SetFileName(psd);
  // The byte 96 can only continue a UTF-8 character, not begin one, so this name cannot be
  // decoded.
  const QByteArray damaged = "[0]\r\n{root}\r\nName=\x96\xda\r\n";
  WriteFileBytes(chara.ElementFileName(), damaged);
  TPSDElementList elements;
  EXPECT_THROW(chara.LoadCharaElements(elements, image), EEncodingError);
  EXPECT_EQ(elements.Count(), 0);
  // The exception has to leave the list empty and the file byte for byte as it was. Rebuilding
  // here would overwrite a user's edited file with the derived elements.
  EXPECT_EQ(FileBytes(chara.ElementFileName()), damaged);
}

TEST_F(CharaElements, RealPsdElementsSurviveTheFile) {
  if (!QFile::exists(PLENVIK_FIXTURES_DIR "/psd"))
    GTEST_SKIP() << "no fixture folder " << PLENVIK_FIXTURES_DIR;
  // clipping-mask.psd has two folders of two shapes each, so it gets virtual
  // "*" marks and two elements; the two files without such folders derive none.
  struct {
    const char* File;
    int Elements;
  } cases[] = {{"clipping-mask.psd", 2}, {"group.psd", 0}, {"hidden-groups.psd", 0}};
  for (const auto& c : cases) {
    const QString psd = QStringLiteral(PLENVIK_FIXTURES_DIR "/psd/") + c.File;
    TPSDImageAviUtl2 image;
    image.LoadFromFile(psd);
    TCharaItem chara;
    chara.SetFileName(psd);
    TPSDElementList elements;
    chara.LoadCharaElements(elements, image);
    EXPECT_EQ(elements.Count(), c.Elements) << c.File;
    EXPECT_EQ(Describe(elements), Describe(image.Elements())) << c.File;
    TPSDElementList reread;
    reread.SetFileName(chara.ElementFileName());
    // This holds for the files with no elements as well, so an empty result is also saved and
    // counts as a successful load.
    ASSERT_TRUE(reread.LoadFromFile()) << c.File;
    EXPECT_EQ(Describe(reread), Describe(image.Elements())) << c.File;
    if (c.Elements > 0) EXPECT_GT(reread[0]->Parts().Count(), 1) << c.File;
  }
}

}  // namespace
