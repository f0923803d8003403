// Real PSDs written by other programs: what the reader makes of them.
#include <gtest/gtest.h>

#include "chara/psd/psdimage.h"
#include "psdtestfiles.h"

namespace {

// Gives the message of the exception that loading raised, or an empty string. Image is the
// caller's, so its state after a failure can be checked too.
QString LoadError(TPSDImage& Image, const QString& Path) {
  return ErrorOf([&] { Image.LoadFromFile(Path); });
}

// Joins the names in record order, bottom-most first. An image without layers gives an empty
// string, which is what "0layers.psd" expects.
QString LayerNames(const TPSDImage& Image) {
  QStringList names;
  for (const TPsdFileLayer* layer : Image.Layers()) names << layer->Name();
  return names.join(QLatin1Char('|'));
}

TEST(PsdFixtures, EightBitRgbFilesLoadWithTheirLayers) {
  if (!HasFixtures()) GTEST_SKIP() << "no fixture folder " << PLENVIK_FIXTURES_DIR;
  struct {
    const char* File;
    int Width, Height;
    const char* Names;  // bottom-most first
  } cases[] = {
      {"0layers.psd", 1600, 1200, ""},
      {"1layer.psd", 101, 55, "Фон"},
      {"2layers.psd", 101, 55, "Фон|Слой"},
      {"background-red-opacity-80.psd", 1000, 867, "Layer 1|Layer 0"},
      {"blend-modes-normal.psd", 64, 64, "Ellipse 1|Ellipse 2|Ellipse 3"},
      {"broken-groups.psd", 621, 514, "End of layer group|kas|anne|End of layer group|el sol|bebek"},
      {"clipping-mask.psd", 360, 200,
       "Background|</Layer group>|</Layer group>|Shape 3|Shape 4|Group 1|Shape 1|Shape 2|Group 2"},
      {"empty-group.psd", 100, 150, "Background|</Layer group>|group"},
      {"empty-layer.psd", 100, 150, "Background|</Layer group>|empty|normal|group"},
      {"group.psd", 100, 200, "Background|</Layer group>|Shape 1|Group 1"},
      {"hidden-groups.psd", 100, 200,
       "Background|</Layer group>|Shape 1|Group 1|</Layer group>|Shape 2|Group 2"},
      {"hidden-layer.psd", 100, 150, "Background|Shape 1|Shape 2"},
      {"layer-name-emoji.psd", 4, 4, "👽"},
      {"mask.psd", 100, 150, "Background|Background copy|Shape 1"},
      {"semi-transparent-layers.psd", 100, 100, "Background|</Layer group>|Rectangle 1|Layer 1|grp1"},
      {"transparentbg-gimp.psd", 40, 40, "Фон"},
      {"unicode_pathname.psd", 1024, 1352, "Shape 1"},
  };
  for (const auto& c : cases) {
    TPSDImage image;
    // A failed ASSERT leaves the test at once, so the files after the first unreadable one are not
    // tried.
    ASSERT_EQ(LoadError(image, FixturePath(c.File)), QString()) << c.File;
    EXPECT_EQ(image.Width(), c.Width) << c.File;
    EXPECT_EQ(image.Height(), c.Height) << c.File;
    EXPECT_EQ(LayerNames(image), QString::fromUtf8(c.Names)) << c.File;
    // Every layer's pixels decode.
    for (TPsdFileLayer* layer : image.Layers()) {
      // Loading reads the records; the samples are there once LoadImage has run. A channel may
      // still be empty afterwards, so the check below accepts that or exactly width times height
      // samples.
      ASSERT_TRUE(layer->LoadImage()) << c.File;
      // The size is taken from the channel and not from the layer, because a mask channel has a
      // rectangle of its own.
      for (const TPsdFileChannel* channel : layer->Channels())
        EXPECT_TRUE(channel->Image().empty() ||
                    channel->Image().size() == size_t(channel->Width()) * size_t(channel->Height()))
            << c.File;
    }
  }
}

TEST(PsdFixtures, FolderMarkersAndFlagsAsWritten) {
  if (!HasFixtures()) GTEST_SKIP() << "no fixture folder " << PLENVIK_FIXTURES_DIR;
  TPSDImage image;
  ASSERT_EQ(LoadError(image, FixturePath("hidden-groups.psd")), QString());
  // The order is that of the names listed for this file above: 3 is the "</Layer group>" end
  // marker, 1 an open folder, 0 an ordinary layer.
  const int types[] = {0, 3, 0, 1, 3, 0, 1};
  // "Group 1" at index 3 is hidden while "Shape 1" inside it, at index 2, still counts as visible:
  // Visible gives the layer's own flag and does not look at the folder around it.
  const bool visible[] = {true, true, true, false, true, true, true};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(image.Layers()[i]->LayerType(), types[i]) << i;
    EXPECT_EQ(image.Layers()[i]->Visible(), visible[i]) << i;
  }
  // The same image is loaded again, which replaces its layers. The pointer taken below must not be
  // used after the next load.
  ASSERT_EQ(LoadError(image, FixturePath("mask.psd")), QString());
  const TPsdFileLayer* masked = image.Layers()[1];
  // Four channels for transparency and colour plus the user mask, which comes last at index 4.
  ASSERT_EQ(masked->ChannelCount(), 5);
  EXPECT_EQ(masked->Channels().IndexOfColorType(TPsdFileColorType::ctMask), 4);
  ASSERT_EQ(LoadError(image, FixturePath("blend-modes-screen.psd")), QString());
  EXPECT_EQ(image.Layers()[0]->BlendMode(), TPsdFileBlandType::btScrn);
  // Opacity is kept on the file's scale of 0 to 255, so 128 is about half.
  EXPECT_EQ(image.Layers()[0]->TransParent(), 128);
}

TEST(PsdFixtures, OtherDepthsModesAndVersionsAreRefused) {
  if (!HasFixtures()) GTEST_SKIP() << "no fixture folder " << PLENVIK_FIXTURES_DIR;
  struct {
    const char* File;
    const char* Error;
  } cases[] = {
      {"16bit5x5.psd",
       "読めない形式の PSD です：1 チャンネル 16 ビットです。8 ビット/チャンネルで保存し直してください"},
      {"32bit5x5.psd",
       "読めない形式の PSD です：1 チャンネル 32 ビットです。8 ビット/チャンネルで保存し直してください"},
      {"gray0.psd",
       "読めない形式の PSD です：カラーモード 1（グレースケール）です。RGB カラーで保存し直してください"},
  };
  for (const auto& c : cases) {
    TPSDImage image;
    // The message is compared in full because it tells the user what is wrong and how to save the
    // picture again.
    EXPECT_EQ(LoadError(image, FixturePath(c.File)), c.Error) << c.File;
    // A refused file leaves no layers behind that could be taken for a result.
    EXPECT_EQ(image.Layers().Count(), 0) << c.File;
  }
  // The large-document file is not a ".psd": by name it is no PSD at all; by
  // content it is refused.
  TPSDImage image;
  // LoadFromFile goes by the extension first: another extension gives no error and no layers.
  // LoadFromBytes, used below, judges the same file by its content.
  EXPECT_EQ(LoadError(image, FixturePath("1layer.psb")), QString());
  EXPECT_EQ(image.Layers().Count(), 0);
  QFile psb(FixturePath("1layer.psb"));
  // If the file could not be opened, readAll would give no bytes and the error below would be
  // about something else.
  ASSERT_TRUE(psb.open(QIODevice::ReadOnly));
  try {
    image.LoadFromBytes(std::make_shared<const TFileBytes>(psb.readAll(), "1layer.psb"));
    // Reached when nothing was thrown; without this line the test would pass even though the file
    // was accepted.
    ADD_FAILURE() << "a version 2 file was read";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "読めない形式の PSD です：バージョン 2（ラージドキュメント形式）は読めません。PSD "
              "形式で保存し直してください");
  }
}

}  // namespace
