/*
 * Builds small PSDs in memory, writes them to test files and checks what TPSDImage reads back,
 * from header and records to samples and error messages. Reading has two stages: loading takes in
 * the records, and LoadImage on a layer later fetches and decodes its channels from the file.
 * Errors are therefore expected at the load for bad records and at LoadImage for bad channel data.
 * Tests share one image per fixture, and a new load replaces its layers, so layer pointers are
 * fetched again afterwards. Layers are indexed from the bottom up, and SolidLayer gives channels
 * in the order transparency, red, green, blue.
 */
#include "chara/psd/psdimage.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <functional>

#include "chara/psd/psderror.h"
#include "persistence/textencoding.h"
#include "psdtestfiles.h"

using namespace psdtest;

namespace {

// GoogleTest makes a new fixture for each test, so nothing carries over between tests. FFiles is
// declared before FImage and is thus destroyed after it.
class PsdReader : public ::testing::Test {
 protected:
  // Writes D as Name and loads it into FImage; the error message, or empty.
  QString Load(const Document& D, const QString& Name = QStringLiteral("case.psd")) {
    return LoadBytes(Write(D), Name);
  }
  // Takes finished bytes, so a test can cut a file short or store it under another extension,
  // which a Document does not describe.
  QString LoadBytes(const QByteArray& Bytes, const QString& Name = QStringLiteral("case.psd")) {
    const QString path = FFiles.Put(Name, Bytes);
    // An exception becomes its message here, so comparing the result with QString() means that
    // loading raised none.
    return ErrorOf([&] { FImage.LoadFromFile(path); });
  }

  TPsdTestFiles FFiles;
  TPSDImage FImage;
};

// The rectangle is given as left, top, right, bottom: "Top" spans 1 to 4 across and 1 to 3 down,
// which makes it 3 wide and 2 high.
Document TwoLayers() {
  Document d;
  d.Layers = {SolidLayer("Bottom", 0, 0, 2, 2, 10, 20, 30), SolidLayer("Top", 1, 1, 4, 3, 40, 50, 60, 128)};
  return d;
}

TEST_F(PsdReader, ReadsHeaderAndLayerRecordsWithoutPixels) {
  Document d = TwoLayers();
  d.Width = 7;
  d.Height = 5;
  d.Layers[1].Opacity = 200;
  d.Layers[1].Clipping = 1;
  // Bit value 2 in the record's flags hides a layer. The bottom layer keeps its default flags and
  // has to stay visible.
  d.Layers[1].Flags = 2;
  ASSERT_EQ(Load(d), QString());
  EXPECT_EQ(FImage.Width(), 7);
  EXPECT_EQ(FImage.Height(), 5);
  EXPECT_EQ(FImage.LayerCount(), 2);
  ASSERT_EQ(FImage.Layers().Count(), 2);
  const TPsdFileLayer* top = FImage.Layers()[1];
  EXPECT_EQ(top->Name(), "Top");
  EXPECT_EQ(top->Index(), 1);
  EXPECT_EQ(top->Owner(), &FImage);
  EXPECT_EQ(top->TransParent(), 200);
  EXPECT_EQ(top->Clipping(), 1);
  EXPECT_FALSE(top->Visible());
  EXPECT_TRUE(FImage.Layers()[0]->Visible());
  EXPECT_EQ(top->BlendMode(), TPsdFileBlandType::btNorm);
  EXPECT_EQ(top->Channels().Width(), 3);
  EXPECT_EQ(top->Channels().Height(), 2);
  EXPECT_EQ(top->Channels()[0]->FLeft, 1);
  EXPECT_EQ(top->Channels()[0]->FTop, 1);
  // Channel data addresses run on from the bottom layer's last channel.
  const TPsdFileChannel* last = FImage.Layers()[0]->Channels()[3];
  // The channel data of all layers follows the last record in one stretch, so addresses are sums
  // of the lengths before them. One wrong length would shift the samples of the channels after it.
  EXPECT_EQ(top->Channels()[0]->ImageAdr(), last->ImageAdr() + last->ImageLength());
  for (const TPsdFileLayer* layer : FImage.Layers()) {
    EXPECT_FALSE(layer->ImageLoaded());
    for (const TPsdFileChannel* channel : layer->Channels()) EXPECT_TRUE(channel->Image().empty());
  }
}

// The extension is matched without regard to case. A file that is no PSD by name or signature is
// not an error: it loads as an image without layers.
TEST_F(PsdReader, ExtensionAndSignatureDecideWhetherAFileIsRead) {
  const QByteArray bytes = Write(TwoLayers());
  EXPECT_EQ(LoadBytes(bytes, "UPPER.PSD"), QString());
  EXPECT_EQ(FImage.Layers().Count(), 2);
  // The same bytes gave two layers a moment ago, so the count of 0 also shows that an unread file
  // clears what was loaded before.
  EXPECT_EQ(LoadBytes(bytes, "picture.png"), QString());
  EXPECT_EQ(FImage.Layers().Count(), 0);
  EXPECT_EQ(LoadBytes(bytes, "noextension"), QString());
  EXPECT_EQ(FImage.Layers().Count(), 0);
  Document other = TwoLayers();
  other.Signature = "8BPX";
  EXPECT_EQ(Load(other), QString());
  EXPECT_EQ(FImage.Layers().Count(), 0);
  // A PSD may hold a flattened picture and no layer section; that is valid and gives no layers.
  Document empty;
  empty.LayerSection = false;
  EXPECT_EQ(Load(empty), QString());
  EXPECT_EQ(FImage.Layers().Count(), 0);
}

TEST_F(PsdReader, NegativeLayerCountMeansItsAbsoluteValue) {
  Document d;
  d.Layers = {SolidLayer("a", 0, 0, 1, 1, 1, 1, 1), SolidLayer("b", 0, 0, 1, 1, 1, 1, 1),
              SolidLayer("c", 0, 0, 1, 1, 1, 1, 1)};
  // 0xFFFD is -3 as a signed 16-bit number, so three records follow. Read as unsigned it would
  // claim 65533 layers. In the format the sign carries a note about the merged picture's
  // transparency.
  d.StoredCount = 0xFFFD;
  ASSERT_EQ(Load(d), QString());
  EXPECT_EQ(FImage.Layers().Count(), 3);
  EXPECT_EQ(FImage.Layers()[2]->Name(), "c");
}

TEST_F(PsdReader, NamesComeFromUnicodeBlockElseFromCodePage932) {
  Document d;
  // The name field of the record holds code page 932 bytes. This layer has no Unicode block, so
  // Name() has to decode them.
  Layer sjis = SolidLayer(EncodeAnsi(QString::fromUtf8("表情・目")), 0, 0, 1, 1, 0, 0, 0);
  Layer unicode = SolidLayer("ascii fallback", 0, 0, 1, 1, 0, 0, 0);
  // The emoji lies outside the 16-bit range and takes two UTF-16 units, so this name of two
  // characters is three units long.
  unicode.UnicodeName = QString::fromUtf8("髪😀");
  Layer counted = SolidLayer("x", 0, 0, 1, 1, 0, 0, 0);
  counted.UnicodeName = QString::fromUtf8("まゆげ");
  // The block holds three characters but states two. The stated count decides, and "まゆげ" is read
  // as "まゆ".
  counted.UnicodeCount = 2;
  Layer three = SolidLayer("abc", 0, 0, 1, 1, 0, 0, 0);  // no padding after the name
  // The length byte and the name together are padded to a multiple of four: "abc" takes 1 + 3 = 4
  // bytes, while "abcd" takes 1 + 4 = 5 and is filled up to 8.
  Layer four = SolidLayer("abcd", 0, 0, 1, 1, 0, 0, 0);  // three bytes of padding
  Layer empty = SolidLayer("", 0, 0, 1, 1, 0, 0, 0);
  d.Layers = {sjis, unicode, counted, three, four, empty};
  ASSERT_EQ(Load(d), QString());
  ASSERT_EQ(FImage.Layers().Count(), 6);
  EXPECT_EQ(FImage.Layers()[0]->Name(), QString::fromUtf8("表情・目"));
  EXPECT_EQ(FImage.Layers()[0]->FNameUnicode, QString());
  EXPECT_EQ(FImage.Layers()[1]->Name(), QString::fromUtf8("髪😀"));
  EXPECT_EQ(FImage.Layers()[1]->FNameShifJis, "ascii fallback");
  EXPECT_EQ(FImage.Layers()[2]->Name(), QString::fromUtf8("まゆ"));
  EXPECT_EQ(FImage.Layers()[3]->Name(), "abc");
  EXPECT_EQ(FImage.Layers()[4]->Name(), "abcd");
  EXPECT_EQ(FImage.Layers()[5]->Name(), "");
  // A name set later takes precedence over the one from the file, here for a layer without a
  // Unicode name.
  FImage.Layers()[0]->SetName("*renamed");
  EXPECT_EQ(FImage.Layers()[0]->Name(), "*renamed");
}

TEST_F(PsdReader, EveryBlendKeyHasItsValueAndOthersAreNil) {
  // The order is that of TPsdFileBlandType: the key at index i has the value i + 1, so "pass" is 1
  // and "mul " at index 4 is 5. A new key has to keep this order.
  const char* keys[] = {"pass", "norm", "diss", "dark", "mul ", "idiv", "lbrn", "dkCl", "lite", "scrn",
                        "div ", "lddg", "lgCl", "over", "sLit", "hLit", "vLit", "lLit", "pLit", "hMix",
                        "diff", "smud", "fsub", "fdiv", "hue ", "sat ", "col ", "lum "};
  Document d;
  for (const char* key : keys) {
    Layer l = SolidLayer(key, 0, 0, 1, 1, 0, 0, 0);
    l.BlendKey = QByteArray(key, 4);
    d.Layers.push_back(l);
  }
  Layer unknown = SolidLayer("unknown", 0, 0, 1, 1, 0, 0, 0);
  // Differs from "mul " in the last byte alone, so a match on the first three letters would be
  // caught.
  unknown.BlendKey = "mul_";
  d.Layers.push_back(unknown);
  // A later block whose key looks like a blend key is not a blend mode.
  Layer later = SolidLayer("later", 0, 0, 1, 1, 0, 0, 0);
  later.BlendKey = "scrn";
  later.ExtraBlocks = Block("mul ", QByteArray(4, '\0'));
  d.Layers.push_back(later);
  // Photoshop writes the colour mode as "colr".
  Layer colour = SolidLayer("colour", 0, 0, 1, 1, 0, 0, 0);
  colour.BlendKey = "colr";
  d.Layers.push_back(colour);
  ASSERT_EQ(Load(d), QString());
  // 28 known keys and the three special layers after them.
  ASSERT_EQ(FImage.Layers().Count(), 31);
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(int(FImage.Layers()[i]->BlendMode()), i + 1) << keys[i];
    // The way back from the value to the key. For the colour mode it gives "col ", although "colr"
    // is read as the same mode.
    EXPECT_EQ(BlendKeyOf(TPsdFileBlandType(i + 1)), QByteArray(keys[i], 4));
  }
  EXPECT_EQ(FImage.Layers()[28]->BlendMode(), TPsdFileBlandType::btNil);
  EXPECT_EQ(FImage.Layers()[29]->BlendMode(), TPsdFileBlandType::btScrn);
  EXPECT_EQ(FImage.Layers()[30]->BlendMode(), TPsdFileBlandType::btCol);
}

TEST_F(PsdReader, FolderBlendModeComesFromItsSectionDivider) {
  Document d;
  // The divider's key has to win: going by the record, this folder would be btNorm and not btPass.
  Layer pass = FolderLayer("pass through", 1);  // the record itself says "norm"
  pass.SectionBlendKey = "pass";
  Layer nested = FolderLayer("nested divider", 2);
  // "lsdk" is a second key for the section divider, and its content is read in the same way as the
  // usual one.
  nested.SectionKey = "lsdk";
  nested.SectionBlendKey = "colr";
  // This divider states a type but no blend key, so the mode falls back to the record's "mul ".
  Layer typeOnly = FolderLayer("type only", 1);
  typeOnly.BlendKey = "mul ";
  d.Layers = {FolderEnd(), pass, FolderEnd(), nested, FolderEnd(), typeOnly};
  ASSERT_EQ(Load(d), QString());
  const struct {
    int Index, Type;
    TPsdFileBlandType Mode;
  } expected[] = {
      {1, 1, TPsdFileBlandType::btPass}, {3, 2, TPsdFileBlandType::btCol}, {5, 1, TPsdFileBlandType::btMul}};
  for (const auto& e : expected) {
    EXPECT_EQ(FImage.Layers()[e.Index]->LayerType(), e.Type) << e.Index;
    EXPECT_EQ(FImage.Layers()[e.Index]->BlendMode(), e.Mode) << e.Index;
  }
}

TEST_F(PsdReader, FolderMarkersAndUnknownBlocks) {
  Document d;
  Layer plain = SolidLayer("plain", 0, 0, 1, 1, 0, 0, 0);
  // Blocks the reader has no use for must be stepped over by their length. The layers after this
  // one show whether reading resumed at the right place.
  plain.ExtraBlocks = Block("lspf", QByteArray(4, '\0')) + Block("tsly", QByteArray(4, '\1'));
  // A type outside the known markers is kept as the number in the file, and the load does not
  // fail.
  Layer odd = FolderLayer("odd", 5);
  d.Layers = {FolderEnd(), plain, FolderLayer("open", 1), FolderLayer("closed", 2), odd};
  ASSERT_EQ(Load(d), QString());
  const int expected[] = {3, 0, 1, 2, 5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FImage.Layers()[i]->LayerType(), expected[i]) << i;
  EXPECT_EQ(FImage.Layers()[1]->Name(), "plain");
}

TEST_F(PsdReader, ChannelRolesComeFromTheirIds) {
  Document d;
  Layer l;
  l.Right = 2;
  l.Bottom = 1;
  l.Name = "roles";
  // The IDs are out of their usual order on purpose: a reader going by position would give some of
  // them the wrong role. 3 and -3 have no role here and become ctNil.
  for (int id : {-1, 0, 1, 2, -2, 3, -3}) l.Channels.push_back({id, Fill(2, 1, 0), kRaw, {}});
  // Top 0, left 0, bottom 1, right 2, then the default colour FF, the flags and two bytes of
  // padding. The rectangle equals the layer's, so the mask needs two samples like the other
  // channels.
  l.MaskData = QByteArray::fromHex(
      "00000000"
      "00000000"
      "00000001"
      "00000002"
      "FF00"
      "0000");
  d.Layers = {l};
  ASSERT_EQ(Load(d), QString());
  const TPsdFileChannels& channels = FImage.Layers()[0]->Channels();
  const TPsdFileColorType roles[] = {
      TPsdFileColorType::ctAlpha, TPsdFileColorType::ctR,   TPsdFileColorType::ctG,  TPsdFileColorType::ctB,
      TPsdFileColorType::ctMask,  TPsdFileColorType::ctNil, TPsdFileColorType::ctNil};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(channels[i]->ColorType(), roles[i]) << i;
  // Mode keeps the ID as an unsigned 16-bit number, so -1 shows as 65535.
  EXPECT_EQ(channels[0]->Mode(), 65535);
  EXPECT_EQ(channels.IndexOfColorType(TPsdFileColorType::ctMask), 4);
  // Channels 5 and 6 both lack a role; the search returns the first.
  EXPECT_EQ(channels.IndexOfColorType(TPsdFileColorType::ctNil), 5);
}

TEST_F(PsdReader, NegativeRectanglesKeepTheirSign) {
  Document d;
  // Left -3 to right 2 is 5 wide, top -2 to bottom 1 is 3 high. Without the sign the corner would
  // land far outside the canvas and the size would be wrong.
  d.Layers = {SolidLayer("off canvas", -3, -2, 2, 1, 1, 2, 3)};
  ASSERT_EQ(Load(d), QString());
  const TPsdFileChannel* channel = FImage.Layers()[0]->Channels()[1];
  EXPECT_EQ(channel->FLeft, -3);
  EXPECT_EQ(channel->FTop, -2);
  EXPECT_EQ(channel->Width(), 5);
  EXPECT_EQ(channel->Height(), 3);
}

TEST_F(PsdReader, MasksOfTwentyAndThirtySixBytesAreFollowedByRangesAndName) {
  // Stored as top 1, left 2, bottom 4, right 5, which gives a mask of 3 x 3. The vertical value
  // comes first, unlike in the arguments of SolidLayer.
  const QByteArray rect = QByteArray::fromHex(
      "00000001"
      "00000002"
      "00000004"
      "00000005");
  // The three masks are 20, 36 and 40 bytes long. The longer ones carry a second set of flags,
  // colour and rectangle; its bytes of 7 must not replace the first rectangle.
  const QByteArray masks[] = {
      rect + QByteArray::fromHex("80"
                                 "01"
                                 "0000"),
      rect +
          QByteArray::fromHex("80"
                              "01"
                              "03"
                              "FF") +
          QByteArray(16, '\x07'),
      // mask parameters after the 36 bytes
      rect +
          QByteArray::fromHex("80"
                              "11"
                              "03"
                              "FF") +
          QByteArray(16, '\x07') + QByteArray::fromHex("01FF0000"),
  };
  for (const QByteArray& mask : masks) {
    Document d;
    Layer l = SolidLayer("masked", 0, 0, 3, 3, 1, 2, 3);
    l.Channels.push_back({-2, Fill(3, 3, 200), kPackBits, {}});
    l.MaskData = mask;
    // Pairs of source and destination ranges: the first pair is for gray, the one after it for a
    // channel. These 16 bytes thus give the gray entry and one entry in FBlends.
    l.BlendingRanges = QByteArray::fromHex(
        "0000FFFF"
        "0000FFFF"
        "0102FFFF"
        "0304FFFF");
    l.UnicodeName = QString::fromUtf8("マスク");
    d.Layers = {l, SolidLayer("next", 0, 0, 1, 1, 0, 0, 0)};
    ASSERT_EQ(Load(d), QString()) << mask.size();
    const TPsdFileLayer* layer = FImage.Layers()[0];
    // The name and its Unicode block come after the mask and the ranges, so they read correctly if
    // both were stepped over by their exact length.
    EXPECT_EQ(layer->Name(), QString::fromUtf8("マスク"));
    EXPECT_EQ(layer->FNameShifJis, "masked");
    EXPECT_EQ(layer->FBlendGlay.Source(), 0x0000FFFFu);
    ASSERT_EQ(layer->FBlends.Count(), 1);
    EXPECT_EQ(layer->FBlends[0]->Source(), 0x0102FFFFu);
    EXPECT_EQ(layer->FBlends[0]->Address(), 0x0304FFFFu);
    // The mask was added after the four channels of SolidLayer and so has index 4. The mask data's
    // rectangle and default colour are stored on this channel.
    const TPsdFileChannel* maskChannel = layer->Channels()[4];
    EXPECT_EQ(maskChannel->FTop, 1);
    EXPECT_EQ(maskChannel->FLeft, 2);
    EXPECT_EQ(maskChannel->Height(), 3);
    EXPECT_EQ(maskChannel->Width(), 3);
    EXPECT_EQ(maskChannel->FDefaultColor, 0x80);
    // The colour channels keep the layer's own rectangle.
    EXPECT_EQ(layer->Channels()[1]->FTop, 0);
    EXPECT_EQ(FImage.Layers()[1]->Name(), "next");
    ASSERT_TRUE(FImage.Layers()[0]->LoadImage());
    EXPECT_EQ(maskChannel->Image(), TChannelImage(9, 200));
  }
  // Without a user mask channel the mask values have no place and are dropped.
  Document d;
  Layer l = SolidLayer("no mask channel", 0, 0, 1, 1, 1, 2, 3);
  l.MaskData = masks[0];
  d.Layers = {l};
  ASSERT_EQ(Load(d), QString());
  for (const TPsdFileChannel* channel : FImage.Layers()[0]->Channels()) EXPECT_EQ(channel->FTop, 0);
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated. Stretches are one
// to eight bytes long, as the upper bound of bounded is exclusive.
QByteArray RandomSamples(int Count, quint32 Seed) {
  QRandomGenerator random(Seed);
  QByteArray bytes(Count, '\0');
  // Runs and noise, so every PackBits packet kind occurs.
  for (int i = 0; i < Count;) {
    const int run = int(random.bounded(1, 9));
    const char value = char(random.bounded(256));
    const bool noisy = random.bounded(2) == 0;
    for (int k = 0; k < run && i < Count; ++k, ++i) bytes[i] = noisy ? char(random.bounded(256)) : value;
  }
  return bytes;
}

TEST_F(PsdReader, EveryCompressionDecodesToTheSamples) {
  // 37 is odd and the layer starts left of the canvas, so a decoder that assumes even rows or
  // clips to the canvas would give other samples.
  const int width = 37, height = 5;
  Document d;
  d.Width = 40;
  d.Height = 8;
  for (int compression : {kRaw, kPackBits, kZip, kZipPrediction}) {
    Layer l;
    l.Top = 1;
    l.Left = -2;
    l.Bottom = 1 + height;
    l.Right = -2 + width;
    l.Name = QByteArray::number(compression);
    // The seed differs for each layer and channel: id + 1 adds 0 to 3 to ten times the
    // compression. Samples taken from the wrong channel would therefore not match.
    for (int id : {-1, 0, 1, 2})
      l.Channels.push_back(
          {id, RandomSamples(width * height, quint32(compression * 10 + id + 1)), compression, {}});
    d.Layers.push_back(l);
  }
  ASSERT_EQ(Load(d), QString());
  for (int i = 0; i < 4; ++i) {
    TPsdFileLayer* layer = FImage.Layers()[i];
    ASSERT_TRUE(layer->LoadImage());
    EXPECT_TRUE(layer->ImageLoaded());
    for (int c = 0; c < 4; ++c) {
      const QByteArray& expected = d.Layers[size_t(i)].Channels[size_t(c)].Samples;
      const TChannelImage& image = layer->Channels()[c]->Image();
      // The sizes have to agree first: std::equal runs over the length of the image and would read
      // past the end of shorter expected data.
      ASSERT_EQ(image.size(), size_t(expected.size()));
      EXPECT_TRUE(
          std::equal(image.begin(), image.end(), reinterpret_cast<const std::uint8_t*>(expected.data())))
          << "compression " << i << " channel " << c;
    }
  }
}

TEST_F(PsdReader, RowsLongerOrShorterThanTheWidth) {
  Document d;
  // The data opens with the byte lengths of the three rows, 6, 3 and 2. Header 04 copies 5 bytes;
  // FB is -5 and repeats the next byte 1 + 5 = 6 times; 00 copies one. Each row is cut or filled
  // to 3 samples and the next starts where the lengths say, so nothing spills over.
  Layer l = SolidLayer("rle", 0, 0, 3, 3, 0, 0, 0);
  // Row 0: a literal of five bytes (two too many); row 1: a run of six 9s,
  // after a no-op header 128; row 2: one byte, the rest of the row zero.
  QByteArray data = QByteArray::fromHex(
      "0006"
      "0003"
      "0002"
      "04"
      "0102030405"
      "80"
      "FB09"
      "0007");
  l.Channels[1] = {0, {}, kPackBits, data};
  // A channel in a compression the reader does not know stays blank.
  l.Channels[2] = {1, {}, 7, QByteArray("ignored")};
  // ZIP data that ends early leaves the rest zero.
  l.Channels[3] = {2, {}, kZip, ZipBytes("\x05\x06")};
  d.Layers = {l};
  ASSERT_EQ(Load(d), QString());
  // Neither the unknown compression nor the short data makes LoadImage fail; the other channels
  // stay usable.
  ASSERT_TRUE(FImage.Layers()[0]->LoadImage());
  EXPECT_EQ(FImage.Layers()[0]->Channels()[1]->Image(), (TChannelImage{1, 2, 3, 9, 9, 9, 7, 0, 0}));
  EXPECT_TRUE(FImage.Layers()[0]->Channels()[2]->Image().empty());
  EXPECT_EQ(FImage.Layers()[0]->Channels()[3]->Image(), (TChannelImage{5, 6, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PsdReader, DamagedAndUnsupportedFilesRaiseClearErrors) {
  const QByteArray good = Write(TwoLayers());
  struct Case {
    const char* What;
    std::function<void(Document&)> Change;  // applied to TwoLayers()
    QString Error;
  };
  // The positions in the messages can be worked out. 26 bytes of header, four length fields and
  // the layer count put the first record at 44. Layer 0 takes 74 bytes with its four channels and
  // padded name, so layer 1 starts at 118, and its blend signature follows 42 bytes later at 160.
  const Case cases[] = {
      {"version 2", [](Document& d) { d.Version = 2; },
       "読めない形式の PSD です：バージョン 2（ラージドキュメント形式）は読めません。PSD "
       "形式で保存し直してください"},
      {"16 bits", [](Document& d) { d.Depth = 16; },
       "読めない形式の PSD です：1 チャンネル 16 ビットです。8 ビット/チャンネルで保存し直してください"},
      {"grayscale", [](Document& d) { d.ColorMode = 1; },
       "読めない形式の PSD です：カラーモード 1（グレースケール）です。RGB カラーで保存し直してください"},
      {"huge canvas", [](Document& d) { d.Width = 30001; },
       "大きすぎる PSD です：カンバスが 30001 × 4 画素です（一辺 30000 画素まで）"},
      {"canvas of 900 million pixels in a file of a few hundred bytes",
       [](Document& d) {
         // Both sides are just within the limit of 30000, so the limit on the total is what
         // refuses this canvas: 900000000 is more than 268435456.
         d.Width = 30000;
         d.Height = 30000;
       },
       "大きすぎる PSD です：カンバスが 30000 × 30000 画素です（全体で 268435456 画素まで）"},
      {"empty canvas", [](Document& d) { d.Height = 0; }, "壊れた PSD です：カンバスが 4 × 0 画素です"},
      {"layer of 900 million pixels",
       [](Document& d) {
         d.Layers = {SolidLayer("big", 0, 0, 1, 1, 0, 0, 0)};
         d.Layers[0].Right = d.Layers[0].Bottom = 30000;
         // Without channels the record claims no pixel data at all, so the rectangle by itself has
         // to be enough for the refusal.
         d.Layers[0].Channels.clear();
       },
       "大きすぎる PSD です：レイヤー 0 が 30000 × 30000 画素です（全体で 268435456 画素まで）"},
      {"huge layer",
       [](Document& d) {
         d.Layers = {SolidLayer("big", 0, 0, 1, 1, 0, 0, 0)};
         d.Layers[0].Right = 30001;
         d.Layers[0].Channels.clear();
       },
       "大きすぎる PSD です：レイヤー 0 が 30001 × 1 画素です（一辺 30000 画素まで）"},
      {"inverted layer",
       [](Document& d) {
         d.Layers = {SolidLayer("inv", 0, 0, 1, 1, 0, 0, 0)};
         d.Layers[0].Bottom = -1;
         d.Layers[0].Channels.clear();
       },
       "壊れた PSD です：位置 44 のレイヤー 0 の範囲が正しくありません（上 0、左 0、下 -1、右 1）"},
      {"no blend signature", [](Document& d) { d.Layers[1].Signature = "8BIX"; },
       "壊れた PSD です：レイヤー 1 の描画モードの印が位置 160 にありません"},
      {"extra data past the layer section", [](Document& d) { d.Layers[0].ExtraLength = 100000; },
       "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です"},
      {"inverted mask",
       [](Document& d) {
         // The channel is needed for this case: without a user mask channel the mask values are
         // dropped. Top 5 below bottom 1 is what makes the rectangle invalid.
         d.Layers[0].Channels.push_back({-2, {}, kRaw, QByteArray()});
         d.Layers[0].MaskData = QByteArray::fromHex(
             "00000005"
             "00000000"
             "00000001"
             "00000001"
             "0000"
             "0000");
       },
       "壊れた PSD です：レイヤー 0 のマスクの範囲が正しくありません（上 5、左 0、下 1、右 1）"},
  };
  for (const Case& c : cases) {
    Document d = TwoLayers();
    c.Change(d);
    EXPECT_EQ(Load(d), c.Error) << c.What;
  }
  // The largest sheet the tool is measured with is well inside the limit.
  Document large = TwoLayers();
  // 3000 x 4500 is 13.5 million pixels, about a twentieth of the limit.
  large.Width = 3000;
  large.Height = 4500;
  EXPECT_EQ(Load(large), QString());

  // A file cut anywhere inside its header and layer records fails to load.
  const qsizetype recordsEnd = 200;
  // Three bytes do not even fill the signature. This still has to be reported as a file that ends
  // early, whereas a complete but different signature loads quietly without layers.
  for (qsizetype size :
       {qsizetype(3), qsizetype(10), qsizetype(30), qsizetype(40), qsizetype(60), recordsEnd}) {
    const QString error = LoadBytes(good.left(size));
    EXPECT_TRUE(error == "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です" ||
                error == "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です" ||
                error == "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です")
        << size << " " << error.toStdString();
  }
}

TEST_F(PsdReader, PixelDataClaimsAreCheckedWhenALayerIsDrawn) {
  // A PackBits channel cannot expand 200 bytes of data into 30000 x 90 samples.
  Document bomb;
  Layer l = SolidLayer("bomb", 0, 0, 30000, 90, 0, 0, 0);
  // A PackBits packet of two bytes gives at most 128 samples, so 200 bytes reach 12800 at best,
  // while the layer claims 30000 x 90 = 2700000. The load itself succeeds because the claim is
  // checked in LoadImage.
  l.Channels = {{0, {}, kPackBits, QByteArray(200, '\0')}};
  bomb.Layers = {l};
  ASSERT_EQ(Load(bomb), QString());
  EXPECT_EQ(ErrorOf([&] { FImage.Layers()[0]->LoadImage(); }),
            "壊れた PSD です：レイヤー 0（「bomb」）のチャンネル 0（ID 0）：2700000 画素のチャンネルに "
            "200 バイトのデータしかありません");

  Document raw;
  Layer r = SolidLayer("short", 0, 0, 4, 4, 0, 0, 0);
  // A raw channel of 4 x 4 needs 16 bytes and gets 10. The index in the message is the place in
  // the layer, 1, and the ID is the role, 0 for red.
  r.Channels[1].Data = QByteArray(10, '\1');
  raw.Layers = {r};
  ASSERT_EQ(Load(raw), QString());
  EXPECT_EQ(ErrorOf([&] { FImage.Layers()[0]->LoadImage(); }),
            "壊れた PSD です：レイヤー 0（「short」）のチャンネル 1（ID "
            "0）：データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
  // The channel before the short one is intact, yet the layer as a whole does not count as loaded.
  EXPECT_FALSE(FImage.Layers()[0]->ImageLoaded());

  Document zip;
  Layer z = SolidLayer("zip", 0, 0, 4, 4, 0, 0, 0);
  z.Channels[1] = {0, {}, kZip, QByteArray("not deflate data")};
  zip.Layers = {z};
  ASSERT_EQ(Load(zip), QString());
  // The start of the message is compared, which names the layer, the channel and the failed step;
  // what may follow is left open.
  EXPECT_TRUE(ErrorOf([&] { FImage.Layers()[0]->LoadImage(); })
                  .startsWith("壊れた PSD です：レイヤー 0（「zip」）のチャンネル 1（ID 0）：ZIP "
                              "圧縮のチャンネルを展開できません"));
}

TEST_F(PsdReader, JpegThumbnailIsDecodedAndABrokenOneIgnored) {
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 40));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "JPEG"));
  // The body is a header of 28 bytes, six 32-bit and two 16-bit numbers, with the JPEG data behind
  // it. Resource 1005 stands in front so that the reader has to step over a block it does not want
  // before it reaches 1036.
  auto thumbnailResource = [](const QByteArray& Data) {
    QByteArray body;
    Put32(body, 1);
    Put32(body, 6);
    Put32(body, 4);
    Put32(body, 24);
    Put32(body, 96);
    Put32(body, Data.size());
    Put16(body, 24);
    Put16(body, 1);
    return ResourceBlock(1005, "", QByteArray(16, '\0')) + ResourceBlock(1036, "thumb", body + Data);
  };
  Document d = TwoLayers();
  d.Resources = thumbnailResource(jpeg);
  ASSERT_EQ(Load(d), QString());
  EXPECT_EQ(FImage.BitmapThumbnail().size(), QSize(6, 4));
  // The length counts the JPEG data without the 28 bytes of header.
  EXPECT_EQ(FImage.Resource().Thumbnail().FDataLength, jpeg.size());
  // JPEG is lossy, so the colour may be off by a few steps.
  EXPECT_NEAR(qRed(FImage.BitmapThumbnail().pixel(2, 2)), 200, 8);
  EXPECT_EQ(FImage.Layers().Count(), 2);

  // The thumbnail is an extra: if it cannot be decoded, the load still succeeds and the layers are
  // there.
  d.Resources = thumbnailResource("not a jpeg at all");
  EXPECT_EQ(Load(d), QString());
  EXPECT_EQ(FImage.Layers().Count(), 2);
  // A resource block without the signature ends the resources quietly.
  d.Resources = ResourceBlock(1005, "", "ab") + "XXXX" + QByteArray(8, '\0');
  EXPECT_EQ(Load(d), QString());
  EXPECT_EQ(FImage.Layers().Count(), 2);
}

TEST_F(PsdReader, PixelsComeFromTheFileAsItIsWhenALayerIsFirstDrawn) {
  Document d;
  d.Layers = {SolidLayer("a", 0, 0, 2, 2, 10, 20, 30), SolidLayer("b", 0, 0, 2, 2, 40, 50, 60)};
  const QString path = FFiles.Put("live.psd", d);
  FImage.LoadFromFile(path);
  ASSERT_TRUE(FImage.Layers()[0]->LoadImage());
  EXPECT_EQ(FImage.Layers()[0]->Channels()[1]->Image()[0], 10);

  // Same layout, new colours, written over the file: once the change is
  // seen, what was read before is dropped and every layer reads the new
  // bytes.
  d.Layers[0] = SolidLayer("a", 0, 0, 2, 2, 11, 21, 31);
  d.Layers[1] = SolidLayer("b", 0, 0, 2, 2, 41, 51, 61);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Write(d));
  file.close();
  QFile::setPermissions(path, QFile::permissions(path));
  // Make sure the change is seen even within one tick of the file clock.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Moves the modification time five seconds on, since two writes in quick succession could
  // otherwise carry the same time.
  file.setFileTime(QFileInfo(path).lastModified().addSecs(5), QFileDevice::FileModificationTime);
  file.close();
  ASSERT_TRUE(FImage.Layers()[1]->LoadImage());
  EXPECT_EQ(FImage.Layers()[1]->Channels()[1]->Image()[0], 41);
  // Drawing layer 1 noticed the change and dropped the samples of layer 0 as well. Otherwise the
  // picture could mix old and new colours.
  EXPECT_FALSE(FImage.Layers()[0]->ImageLoaded());
  ASSERT_TRUE(FImage.Layers()[0]->LoadImage());
  EXPECT_EQ(FImage.Layers()[0]->Channels()[1]->Image()[0], 11);

  FImage.LoadFromFile(path);
  ASSERT_TRUE(QFile::remove(path));
  // A file that is gone makes LoadImage return false, unlike damaged channel data, which raises an
  // exception.
  EXPECT_FALSE(FImage.Layers()[0]->LoadImage());
  EXPECT_FALSE(FImage.Layers()[0]->ImageLoaded());
}

TEST_F(PsdReader, RecordsLongerThanTheFirstReadAreReadWhole) {
  // The records are read from the head of the file; a layer's blocks can
  // make them longer than the part read first.
  Document d;
  Layer big = SolidLayer("big blocks", 0, 0, 2, 2, 10, 20, 30);
  // The block of 3 MiB belongs to the first layer, so the record of "after" begins beyond it.
  big.ExtraBlocks = Block("SoLd", QByteArray(3 * 1024 * 1024, '\7'));
  d.Layers = {big, SolidLayer("after", 0, 0, 1, 1, 40, 50, 60)};
  ASSERT_EQ(Load(d), QString());
  ASSERT_EQ(FImage.Layers().Count(), 2);
  EXPECT_EQ(FImage.Layers()[1]->Name(), "after");
  // The samples lie behind the long records, so a correct value also shows that the channel
  // addresses were counted from their real end.
  ASSERT_TRUE(FImage.Layers()[1]->LoadImage());
  EXPECT_EQ(FImage.Layers()[1]->Channels()[3]->Image(), TChannelImage(1, 60));
}

TEST_F(PsdReader, LoadingAgainReplacesEverything) {
  ASSERT_EQ(Load(TwoLayers()), QString());
  Document one;
  // A width unlike that of the first document, so that a value left over from the first load would
  // show.
  one.Width = 9;
  one.Layers = {SolidLayer("only", 0, 0, 1, 1, 0, 0, 0)};
  ASSERT_EQ(Load(one, "second.psd"), QString());
  EXPECT_EQ(FImage.Layers().Count(), 1);
  EXPECT_EQ(FImage.Width(), 9);
  EXPECT_TRUE(FImage.FileName().endsWith("second.psd"));
}

}  // namespace
