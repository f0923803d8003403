#include "chara/psd/psdfeatures.h"

#include <QFileInfo>
#include <array>

#include "chara/psd/filestreambuf.h"
#include "chara/psd/psdimage.h"

namespace {

// Adjustment and fill layers: the layer is a recipe applied to what lies
// below it (or a generated fill), not pixels.
constexpr std::array<const char*, 18> kAdjustmentKeys = {"levl", "curv", "brit", "hue ", "hue2", "blnc",
                                                         "selc", "mixr", "grdm", "phfl", "expA", "vibA",
                                                         "clrL", "nvrt", "post", "thrs", "blwh", "CgEd"};

// What a block tells that matters only together with another block of the
// record: a fill layer (a shape is one with a vector mask) keeps the pixels
// it shows in its channels, which are drawn; a vector mask on any other
// layer hides pixels that are not drawn hidden here.
constexpr quint32 kFillBlock = 1u << 30;
constexpr quint32 kVectorMaskBlock = 1u << 31;

bool IsAdjustmentKey(const QByteArray& Key) {
  for (const char* key : kAdjustmentKeys)
    if (Key == key) return true;
  return false;
}

// The one-byte value right after a block's length field; Default when the
// block holds none.
int FirstByte(TFileStreamBuf& Block, int Default) {
  if (Block.Remaining() < 5) return Default;
  Block.ReadDumy(4);
  return Block.ReadByte();
}

// Blend modes with a formula of their own; the others are drawn as normal.
bool DrawnBlendMode(TPsdFileBlandType Mode) {
  switch (Mode) {
    case TPsdFileBlandType::btNil:
    case TPsdFileBlandType::btPass:
    case TPsdFileBlandType::btNorm:
    case TPsdFileBlandType::btMul:
    case TPsdFileBlandType::btLbrn:
    case TPsdFileBlandType::btScrn:
    case TPsdFileBlandType::btLddg:
    case TPsdFileBlandType::btOver:
      return true;
    default:
      return false;
  }
}

quint32 RecordFeatures(const TPsdFileLayer& Layer) {
  quint32 features = Layer.FBlockFeatures & ~(kFillBlock | kVectorMaskBlock);
  if ((Layer.FBlockFeatures & kVectorMaskBlock) && !(Layer.FBlockFeatures & kFillBlock))
    features |= pfVectorMask;
  const bool folder = Layer.FLayerType == 1 || Layer.FLayerType == 2;
  if (Layer.FLayerType == 0) {
    if (Layer.FClipping != 0) features |= pfClipping;
    if (!DrawnBlendMode(Layer.FBlendMode)) features |= pfBlendMode;
    // A mask switched off (flag bit 1) hides nothing in the painting
    // program either.
    const int mask = Layer.FChannels.IndexOfColorType(TPsdFileColorType::ctMask);
    if (mask >= 0 && (Layer.FChannels[mask]->FFlag & 2) == 0) features |= pfLayerMask;
  } else if (folder && Layer.FSectionBlend && Layer.FBlendMode != TPsdFileBlandType::btPass) {
    // An isolated folder is composed on its own before it is blended.
    features |= pfFolderBlend;
  }
  return features;
}

}  // namespace

quint32 PsdBlockFeature(const QByteArray& Key, TFileStreamBuf& Block) {
  if (IsAdjustmentKey(Key)) return pfAdjustment;
  if (Key == "vmsk" || Key == "vsms") return kVectorMaskBlock;
  if (Key == "SoCo" || Key == "GdFl" || Key == "PtFl") return kFillBlock;
  if (Key == "lfx2" || Key == "lrFX" || Key == "lmfx") return pfLayerStyle;
  // Fill opacity below full, a knockout, or channels left out of blending.
  if (Key == "iOpa") return FirstByte(Block, 255) != 255 ? pfAdvancedBlend : 0;
  if (Key == "knko") return FirstByte(Block, 0) != 0 ? pfAdvancedBlend : 0;
  if (Key == "brst") return pfAdvancedBlend;
  return 0;
}

quint32 PsdUnusedFeatures(const TPSDImage& Image) {
  quint32 features = 0;
  for (const TPsdFileLayer* layer : Image.Layers()) features |= RecordFeatures(*layer);
  return features;
}

QStringList PsdFeatureNames(quint32 Features) {
  static const std::array<std::pair<quint32, const char16_t*>, 8> kNames = {{
      {pfClipping, u"クリッピングマスク"},
      {pfLayerMask, u"レイヤーマスク"},
      {pfVectorMask, u"ベクトルマスク"},
      {pfAdjustment, u"調整レイヤー"},
      {pfFolderBlend, u"通過以外の描画モードのフォルダー"},
      {pfBlendMode,
       u"乗算・スクリーン・オーバーレイ・焼き込み（リニア）・覆い焼き（リニア）以外の描画モード"},
      {pfLayerStyle, u"レイヤースタイル"},
      {pfAdvancedBlend, u"高度な合成（塗りの不透明度・ノックアウト・チャンネル）"},
  }};
  QStringList names;
  for (const auto& [bit, name] : kNames)
    if (Features & bit) names << QString::fromUtf16(name);
  return names;
}

QString PsdFeatureNotice(const QString& FileName, quint32 Features) {
  const QStringList names = PsdFeatureNames(Features);
  if (names.isEmpty()) return QString();
  return QStringLiteral(
             "%1 "
             "は次の機能を使っていますが、ここでは描かれないため、絵はペイントソフトでの見た目と異なります: "
             "%2")
      .arg(QFileInfo(FileName).fileName(), names.join(QStringLiteral("、")));
}
