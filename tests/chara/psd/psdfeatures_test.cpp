// What a PSD's records use that composing leaves out, and the sentence that
// tells the user.
#include "chara/psd/psdfeatures.h"

#include <gtest/gtest.h>

#include <functional>

#include "chara/psd/psdimage.h"
#include "psdtestfiles.h"
#include "psdtestwriter.h"

using namespace psdtest;

namespace {

// One additional layer block: signature, key, length, data.
QByteArray Block(const QByteArray& Key, const QByteArray& Data) {
  // The key goes in as given and has to be four characters long for the block to be readable. No
  // padding is added: the data passed in these cases is four or eight bytes, so the next block
  // starts on an even offset.
  QByteArray out = "8BIM" + Key;
  Put32(out, Data.size());
  return out + Data;
}

// A value in the first of four bytes with the rest zero: Byte4(128) gives 80 00 00 00. The cast to
// char keeps the bit pattern of values above 127.
QByteArray Byte4(int First) { return QByteArray(1, char(First)) + QByteArray(3, '\0'); }

// Two plain layers in a folder: a case changes one of them.
Document Base() {
  // Records run from the bottom up, so the folder's end marker comes first and the folder itself
  // last: marker 0, "!under" 1, "!over" 2, folder 3. Over, Folder and the "Several" case depend on
  // these places.
  Document d;
  d.Width = 8;
  d.Height = 8;
  Layer folder = FolderLayer("Face");
  d.Layers = {FolderEnd(), SolidLayer("!under", 0, 0, 8, 8, 255, 0, 0),
              SolidLayer("!over", 0, 0, 4, 4, 0, 0, 255), folder};
  return d;
}

// Change edits a fresh Base() before it is written. Expected is the complete set of pf bits, with
// 0 for a file whose content is drawn in full.
struct TFeatureCase {
  const char* Name;
  std::function<void(Document&)> Change;
  quint32 Expected;
};

class PsdFeatures : public ::testing::TestWithParam<TFeatureCase> {};

// The changed document goes through a real file and the reader, so a case covers both the parsing
// of a record and the judgement made from it.
TEST_P(PsdFeatures, AreReadFromTheRecords) {
  Document d = Base();
  GetParam().Change(d);
  TPsdTestFiles files;
  TPSDImage image;
  image.LoadFromFile(files.Put(QStringLiteral("features.psd"), d));
  ASSERT_EQ(image.Layers().Count(), 4);
  // Compared for equality, so a bit reported by mistake fails a case just as a missing one does.
  EXPECT_EQ(PsdUnusedFeatures(image), GetParam().Expected);
}

// The reference points into D.Layers and holds as long as no layer is added or removed.
Layer& Over(Document& D) { return D.Layers[2]; }
Layer& Folder(Document& D) { return D.Layers[3]; }

INSTANTIATE_TEST_SUITE_P(
    Cases, PsdFeatures,
    ::testing::Values(
        TFeatureCase{"Plain", [](Document&) {}, 0},
        TFeatureCase{"Clipped", [](Document& D) { Over(D).Clipping = 1; }, pfClipping},
        TFeatureCase{"MultiplyIsDrawn", [](Document& D) { Over(D).BlendKey = "mul "; }, 0},
        TFeatureCase{"DifferenceIsNot", [](Document& D) { Over(D).BlendKey = "diff"; }, pfBlendMode},
        TFeatureCase{"Levels", [](Document& D) { Over(D).ExtraBlocks = Block("levl", QByteArray(4, '\0')); },
                     pfAdjustment},
        // A shape is a fill layer with a vector mask: the pixels it shows are
        // stored and drawn. A vector mask on a pixel layer hides what is not
        // drawn hidden.
        TFeatureCase{"SolidFill",
                     [](Document& D) { Over(D).ExtraBlocks = Block("SoCo", QByteArray(4, '\0')); }, 0},
        TFeatureCase{"Shape",
                     [](Document& D) {
                       Over(D).ExtraBlocks =
                           Block("SoCo", QByteArray(4, '\0')) + Block("vmsk", QByteArray(8, '\0'));
                     },
                     0},
        TFeatureCase{"VectorMask",
                     [](Document& D) { Over(D).ExtraBlocks = Block("vmsk", QByteArray(8, '\0')); },
                     pfVectorMask},
        TFeatureCase{"Style", [](Document& D) { Over(D).ExtraBlocks = Block("lfx2", QByteArray(8, '\0')); },
                     pfLayerStyle},
        TFeatureCase{"HalfFill", [](Document& D) { Over(D).ExtraBlocks = Block("iOpa", Byte4(128)); },
                     pfAdvancedBlend},
        TFeatureCase{"FullFill", [](Document& D) { Over(D).ExtraBlocks = Block("iOpa", Byte4(255)); }, 0},
        TFeatureCase{"Knockout", [](Document& D) { Over(D).ExtraBlocks = Block("knko", Byte4(1)); },
                     pfAdvancedBlend},
        TFeatureCase{"NoKnockout", [](Document& D) { Over(D).ExtraBlocks = Block("knko", Byte4(0)); }, 0},
        TFeatureCase{"IsolatedFolder", [](Document& D) { Folder(D).SectionBlendKey = "norm"; },
                     pfFolderBlend},
        TFeatureCase{"PassThroughFolder", [](Document& D) { Folder(D).SectionBlendKey = "pass"; }, 0},
        // The record of a pass-through folder may say "norm": only the
        // divider tells.
        TFeatureCase{"FolderRecordAlone", [](Document& D) { Folder(D).BlendKey = "norm"; }, 0},
        TFeatureCase{"Mask",
                     [](Document& D) {
                       // After the rectangle come the default colour, the flags and two bytes of
                       // padding. Flags of 0 leave the mask switched on.
                       Over(D).MaskData = MaskRect(0, 0, 4, 4) + QByteArray(1, '\0') + QByteArray(1, '\0') +
                                          QByteArray(2, '\0');
                       // ID -2 is the user mask channel. Its 16 samples fill the 4 x 4 rectangle
                       // given in the mask data.
                       Over(D).Channels.push_back({-2, QByteArray(16, char(255)), kRaw, {}});
                     },
                     pfLayerMask},
        TFeatureCase{"MaskSwitchedOff",
                     [](Document& D) {
                       // The second byte after the rectangle is the flags; the value 2 switches
                       // the mask off. The rest equals the "Mask" case, so this bit alone turns
                       // the expected result to 0.
                       Over(D).MaskData = MaskRect(0, 0, 4, 4) + QByteArray(1, '\0') +
                                          QByteArray(1, char(2)) + QByteArray(2, '\0');
                       Over(D).Channels.push_back({-2, QByteArray(16, char(255)), kRaw, {}});
                     },
                     0},
        TFeatureCase{"Several",
                     [](Document& D) {
                       // The two features sit on different layers, which shows that the result
                       // joins the bits of the whole image.
                       Over(D).Clipping = 1;
                       D.Layers[1].ExtraBlocks = Block("curv", QByteArray(4, '\0'));
                     },
                     pfClipping | pfAdjustment}),
    [](const ::testing::TestParamInfo<TFeatureCase>& Info) { return std::string(Info.param.Name); });

// Files of other programs: what each uses that is not drawn here.
TEST(PsdFeatureFixtures, RealFilesNameWhatIsNotDrawn) {
  // Without the fixture folder the test is reported as skipped, not as failed.
  if (!HasFixtures()) GTEST_SKIP() << "no fixture folder " << PLENVIK_FIXTURES_DIR;
  const struct {
    const char* File;
    quint32 Features;
  } cases[] = {
      {"2layers.psd", 0},
      {"blend-modes-multiply.psd", 0},
      {"blend-modes-normal.psd", 0},
      {"background-red-opacity-80.psd", 0},
      {"clipping-mask.psd", pfClipping},
      {"mask.psd", pfLayerMask},
      {"group.psd", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    TPSDImage image;
    image.LoadFromFile(FixturePath(QString::fromLatin1(c.File)));
    // Both sides are turned into names, so a bit that has no name would go unnoticed here. The
    // cases above compare the bits themselves.
    EXPECT_EQ(PsdFeatureNames(PsdUnusedFeatures(image)), PsdFeatureNames(c.Features));
  }
}

TEST(PsdFeatureNotice, NamesTheFileAndEachFeatureOnce) {
  // With no feature set there is nothing to tell, and the sentence is empty.
  EXPECT_EQ(PsdFeatureNotice(QStringLiteral("/a/b/girl.psd"), 0), QString());
  // The folder part of the path is left out, and the names are joined with "、", clipping before
  // the layer mask although nothing but bits is passed in.
  const QString notice = PsdFeatureNotice(QStringLiteral("/a/b/girl.psd"), pfClipping | pfLayerMask);
  EXPECT_TRUE(notice.startsWith(QStringLiteral("girl.psd は"))) << notice.toStdString();
  EXPECT_TRUE(notice.endsWith(QStringLiteral("クリッピングマスク、レイヤーマスク"))) << notice.toStdString();
  // With all 32 bits set, eight names come back, one for each of the eight pf flags used in the
  // cases above; bits without a meaning add none.
  EXPECT_EQ(PsdFeatureNames(~0u).size(), 8);
}

}  // namespace
