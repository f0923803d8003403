#include "chara/psd/psdimage.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "chara/psd/psderror.h"
#include "chara/psd/psdfeatures.h"
#include "chara/psd/psdlimits.h"

namespace {

constexpr int kThumbnailResourceId = 1036;

QString ColorModeName(int Mode) {
  switch (Mode) {
    case 0:
      return QStringLiteral("白黒2階調");
    case 1:
      return QStringLiteral("グレースケール");
    case 2:
      return QStringLiteral("インデックスカラー");
    case 4:
      return QStringLiteral("CMYK");
    case 7:
      return QStringLiteral("マルチチャンネル");
    case 8:
      return QStringLiteral("ダブルトーン");
    case 9:
      return QStringLiteral("Lab");
    default:
      return QStringLiteral("不明");
  }
}

qint32 ReadSigned32(TFileStreamBuf& Stream) { return qint32(Stream.ReadBin(4)); }

// A rectangle of Layer's mask block, given to Channel (nullptr: dropped).
void ReadMaskRect(TFileStreamBuf& Mask, const TPsdFileLayer& Layer, TPsdFileChannel* Channel) {
  const qint64 top = ReadSigned32(Mask);
  const qint64 left = ReadSigned32(Mask);
  const qint64 bottom = ReadSigned32(Mask);
  const qint64 right = ReadSigned32(Mask);
  if (!Channel) return;
  if (bottom < top || right < left || !PsdSizeLimitBroken(right - left, bottom - top).isEmpty())
    throw EPsdError(
        QStringLiteral(
            "壊れた PSD です：レイヤー %1 のマスクの範囲が正しくありません（上 %2、左 %3、下 %4、右 %5）")
            .arg(Layer.FIndex)
            .arg(top)
            .arg(left)
            .arg(bottom)
            .arg(right));
  Channel->FTop = int(top);
  Channel->FLeft = int(left);
  Channel->FBottom = int(bottom);
  Channel->FRight = int(right);
}

// The first head read of a file, and the steps it grows by (eightfold) up to
// the whole file.
constexpr qint64 kFirstHeadBytes = qint64(1) << 20;
constexpr qint64 kLargestHeadStep = qint64(1) << 40;
constexpr qint64 kWholeFile = std::numeric_limits<qint64>::max();

bool SameChannel(const TPsdFileChannel& A, const TPsdFileChannel& B) {
  return A.FMode == B.FMode && A.FImageAdr == B.FImageAdr && A.FImageLength == B.FImageLength &&
         A.FTop == B.FTop && A.FLeft == B.FLeft && A.FBottom == B.FBottom && A.FRight == B.FRight;
}

// Both images have the same canvas and layers with the same channels, their
// data at the same places.
bool SameLayout(const TPSDImage& A, const TPSDImage& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height() || A.Layers().Count() != B.Layers().Count())
    return false;
  for (int i = 0; i < A.Layers().Count(); ++i) {
    const TPsdFileChannels& a = A.Layers()[i]->Channels();
    const TPsdFileChannels& b = B.Layers()[i]->Channels();
    if (a.Count() != b.Count()) return false;
    for (int k = 0; k < a.Count(); ++k)
      if (!SameChannel(*a[k], *b[k])) return false;
  }
  return true;
}

}  // namespace

TPSDImage::TPSDImage() : FBlendModeBMPFuncs(NormalBlendTable()) {
  FLayerRoot.FOwner = this;
  FLayerRoot.FIndex = -1;
  FLayerRoot.FNameShifJis = "!v1";
  FLayerRoot.FLayerType = 1;
}

TPSDImage::~TPSDImage() = default;

void TPSDImage::ClearLayers() {
  ++FLoadCount;
  FTreeLists.Clear();
  FTrees.Clear();
  FLayerRoot.FTree = nullptr;
  FLayers.Clear();
  FMergedLayer.reset();
}

void TPSDImage::LoadFromFile(const QString& FileName) {
  FRendered = false;
  ClearLayers();
  if (!FileName.endsWith(QStringLiteral(".psd"), Qt::CaseInsensitive)) return;
  ReadFile(FileName);
}

void TPSDImage::LoadFromBytes(std::shared_ptr<const TFileBytes> Bytes) { ReadBytes(std::move(Bytes)); }

void TPSDImage::ReadFile(const QString& FileName) {
  // Header, resources and layer records come from the head of the file, which
  // nearly always holds them all; the pixels after them are read when drawn,
  // so a large file is never held in memory whole. Records that reach past
  // the head are read again from a longer one.
  for (qint64 head = kFirstHeadBytes;; head = head > kLargestHeadStep ? kWholeFile : head * 8) {
    try {
      ReadBytes(std::make_shared<const TFileBytes>(FileName, head));
      return;
    } catch (const EBeyondHead&) {
      // A head of the whole file never gets here.
    }
  }
}

void TPSDImage::ReadBytes(std::shared_ptr<const TFileBytes> Bytes) {
  FRendered = false;
  ClearLayers();
  FVersion = FChannel = FHeight = FWidth = FDataBit = FColorMode = 0;
  FLayerMaskLength = FLayerLength = 0;
  FLayerCount = 0;
  FSource = Bytes;
  FFileName = Bytes->FileName();
  TFileStreamBuf stream(std::move(Bytes));
  if (stream.ReadStr(4) != "8BPS") return;
  ReadHeader(stream);
  stream.ReadDumy(stream.ReadBin(4));  // colour mode data
  ReadResources(stream);
  ReadLayers(stream);
  if (FLayers.Count() == 0 && stream.Position() + 2 <= FSource->Size()) AddMergedLayer(stream.Position());
}

void TPSDImage::AddMergedLayer(qint64 Address) {
  // Opaque, as the merged picture of a flattened file has no transparency
  // of its own (a fourth channel is a saved selection).
  FMergedLayer = std::make_unique<TPsdFileLayer>();
  TPsdFileLayer& layer = *FMergedLayer;
  layer.FOwner = this;
  layer.FIndex = -1;
  layer.FBlendMode = TPsdFileBlandType::btNorm;
  layer.FMergedChannels = FChannel;
  layer.FMergedAdr = Address;
  for (const int mode : {0xFFFF, 0, 1, 2}) {
    TPsdFileChannel* channel = layer.FChannels.Add();
    channel->FMode = mode;
    channel->FColorType = ColorTypeFromMode(mode);
    channel->FRight = FWidth;
    channel->FBottom = FHeight;
    // Not a channel's data of its own: a reader by rows finds nothing here
    // and reads the picture whole.
    channel->FImageAdr = -1;
  }
  layer.FChannelCount = layer.FChannels.Count();
}

void TPSDImage::BuildTrees() {
  ComputeLayerPaths(FLayers);
  TPsdFileTree* root = FTrees.Add();
  root->FLevel = -1;
  root->FLayer = &FLayerRoot;
  root->FVisible = true;
  FLayerRoot.FTree = root;
  try {
    BuildLayerTree(FLayers, *root);
  } catch (...) {
    for (TPsdFileLayer* layer : FLayers) layer->FTree = nullptr;
    FTrees.Clear();
    FLayerRoot.FTree = nullptr;
    throw;
  }
  FTreeLists.Build(FTrees);
}

void TPSDImage::VisibleInit() {
  for (int i = 0; i < FTreeLists.Count(); ++i) {
    TPsdFileTree* node = FTreeLists.GetTrees(i);
    node->FVisible = node->FLayer->Visible();
  }
}

QString TPSDImage::LayerVisibleString() {
  const QString text = FTreeLists.VisibleString();
  FFlipMode = FTreeLists.FFlipMode;
  return text;
}

void TPSDImage::SetLayerVisibleString(const QString& Text) {
  if (Text.isEmpty()) {
    VisibleInit();
    return;
  }
  FTreeLists.FFlipMode = FFlipMode;
  FTreeLists.SetVisibleString(Text);
}

void TPSDImage::ReadHeader(TFileStreamBuf& Stream) {
  FVersion = int(Stream.ReadBin(2));
  Stream.ReadDumy(6);
  FChannel = int(Stream.ReadBin(2));
  const quint32 height = Stream.ReadBin(4);
  const quint32 width = Stream.ReadBin(4);
  FDataBit = int(Stream.ReadBin(2));
  FColorMode = int(Stream.ReadBin(2));
  if (FVersion != 1)
    throw EPsdError(
        FVersion == 2
            ? QStringLiteral("読めない形式の PSD です：バージョン "
                             "2（ラージドキュメント形式）は読めません。PSD 形式で保存し直してください")
            : QStringLiteral("読めない形式の PSD です：バージョン %1 は読めません").arg(FVersion));
  if (FDataBit != 8)
    throw EPsdError(
        QStringLiteral(
            "読めない形式の PSD です：1 チャンネル %1 ビットです。8 ビット/チャンネルで保存し直してください")
            .arg(FDataBit));
  if (FColorMode != 3)
    throw EPsdError(
        QStringLiteral("読めない形式の PSD です：カラーモード %1（%2）です。RGB カラーで保存し直してください")
            .arg(FColorMode)
            .arg(ColorModeName(FColorMode)));
  if (const QString limit = PsdSizeLimitBroken(width, height); !limit.isEmpty())
    throw EPsdError(QStringLiteral("大きすぎる PSD です：カンバスが %1 × %2 画素です（%3）")
                        .arg(width)
                        .arg(height)
                        .arg(limit));
  if (width == 0 || height == 0)
    throw EPsdError(QStringLiteral("壊れた PSD です：カンバスが %1 × %2 画素です").arg(width).arg(height));
  FWidth = int(width);
  FHeight = int(height);
}

void TPSDImage::ReadResources(TFileStreamBuf& Stream) {
  FResource.FSize = Stream.ReadBin(4);
  TFileStreamBuf section = Stream.Window(FResource.FSize);
  // A block without the signature ends the resources; the rest is skipped.
  while (section.Remaining() > 0) {
    if (section.ReadStr(4) != "8BIM") break;
    const int id = int(section.ReadBin(2));
    section.ReadStrPascal2(section.ReadByte());
    const quint32 size = section.ReadBin(4);
    // Resource data is padded to an even size; the last block's pad byte may
    // be missing.
    const qint64 padded = std::min<qint64>((qint64(size) + 1) / 2 * 2, section.Remaining());
    TFileStreamBuf data = section.Window(std::max<qint64>(padded, size));
    if (id == kThumbnailResourceId) ReadThumbnail(data);
  }
}

void TPSDImage::ReadThumbnail(TFileStreamBuf& Stream) {
  TPsdFileResourceThumbnail& thumbnail = FResource.FThumbnail;
  if (Stream.Remaining() < 28) return;
  thumbnail.FImageFormat = ReadSigned32(Stream);
  thumbnail.FWidth = ReadSigned32(Stream);
  thumbnail.FHeight = ReadSigned32(Stream);
  thumbnail.FWidthbytes = ReadSigned32(Stream);
  thumbnail.FWidthHeight = ReadSigned32(Stream);
  thumbnail.FDataLength = ReadSigned32(Stream);
  thumbnail.FPixcelBit = int(Stream.ReadBin(2));
  thumbnail.FPlaneCount = int(Stream.ReadBin(2));
  if (thumbnail.FImageFormat != 1) return;
  const qint64 length = std::min<qint64>(quint32(thumbnail.FDataLength), Stream.Remaining());
  QImage picture;
  // Nothing in the system shows the thumbnail: one that does not decode is
  // left out rather than refusing the whole file.
  if (picture.loadFromData(Stream.ReadView(length), "JPEG"))
    thumbnail.FBitmap = picture.convertToFormat(QImage::Format_ARGB32);
}

void TPSDImage::ReadLayers(TFileStreamBuf& Stream) {
  FLayerMaskLength = Stream.ReadBin(4);
  if (FLayerMaskLength == 0) return;
  TFileStreamBuf layerMask = Stream.Window(FLayerMaskLength);
  FLayerLength = layerMask.ReadBin(4);
  if (FLayerLength == 0) return;
  TFileStreamBuf section = layerMask.Window(FLayerLength);
  int count = int(section.ReadBin(2));
  // A negative count says the first alpha channel holds the merged
  // transparency; the layers are the same.
  if (count & 0x8000) count = (count ^ 0xFFFF) + 1;
  FLayerCount = count;
  for (int i = 0; i < count; ++i) {
    TPsdFileLayer* layer = FLayers.Add();
    layer->FOwner = this;
    layer->FIndex = i;
    ReadLayerRecord(section, *layer);
  }
  // The channels' data follows the records in record order.
  qint64 address = section.Position();
  for (TPsdFileLayer* layer : FLayers)
    for (TPsdFileChannel* channel : layer->FChannels) {
      channel->FImageAdr = address;
      address += channel->FImageLength;
    }
  if (address > section.Size())
    throw EPsdError(
        QStringLiteral(
            "壊れた PSD です：レイヤーの画素データ（%1 バイト）がレイヤー情報の終わり（位置 %2）を越え"
            "ています")
            .arg(address - section.Position())
            .arg(section.Size()));
  // A file without a layer section has no tree at all, not even the root.
  BuildTrees();
}

void TPSDImage::ReadLayerRecord(TFileStreamBuf& Stream, TPsdFileLayer& Layer) {
  const qint64 recordStart = Stream.Position();
  const qint64 top = ReadSigned32(Stream);
  const qint64 left = ReadSigned32(Stream);
  const qint64 bottom = ReadSigned32(Stream);
  const qint64 right = ReadSigned32(Stream);
  if (bottom < top || right < left)
    throw EPsdError(
        QStringLiteral("壊れた PSD です：位置 %2 のレイヤー %1 の範囲が正しくありません（上 %3、左 %4、"
                       "下 %5、右 %6）")
            .arg(Layer.FIndex)
            .arg(recordStart)
            .arg(top)
            .arg(left)
            .arg(bottom)
            .arg(right));
  if (const QString limit = PsdSizeLimitBroken(right - left, bottom - top); !limit.isEmpty())
    throw EPsdError(QStringLiteral("大きすぎる PSD です：レイヤー %1 が %2 × %3 画素です（%4）")
                        .arg(Layer.FIndex)
                        .arg(right - left)
                        .arg(bottom - top)
                        .arg(limit));
  Layer.FChannelCount = int(Stream.ReadBin(2));
  Stream.Require(qint64(Layer.FChannelCount) * 6);
  Layer.FChannels.Clear();
  for (int i = 0; i < Layer.FChannelCount; ++i) {
    TPsdFileChannel* channel = Layer.FChannels.Add();
    channel->LoadFromStream(Stream);
    channel->FTop = int(top);
    channel->FLeft = int(left);
    channel->FBottom = int(bottom);
    channel->FRight = int(right);
  }
  if (Stream.ReadStr(4) != "8BIM")
    throw EPsdError(QStringLiteral("壊れた PSD です：レイヤー %1 の描画モードの印が位置 %2 にありません")
                        .arg(Layer.FIndex)
                        .arg(Stream.Position() - 4));
  // This first key is the blend key; of the later blocks only a section
  // divider names one, whatever the keys of the others.
  Layer.FBlendMode = BlendTypeFromKey(Stream.ReadStr(4));
  Layer.FTransParent = Stream.ReadByte();
  Layer.FClipping = Stream.ReadByte();
  Layer.FFlag = Stream.ReadByte();
  Stream.ReadDumy(1);
  TFileStreamBuf extra = Stream.Window(Stream.ReadBin(4));
  ReadLayerExtraData(extra, Layer);
}

void TPSDImage::ReadLayerExtraData(TFileStreamBuf& Extra, TPsdFileLayer& Layer) {
  {
    // Mask data: 20 bytes (rectangle, default colour, flags, padding) or 36
    // and more (the same, then the real flags, the real user mask's
    // background and its rectangle, then mask parameters where present). The
    // first rectangle is the user mask's (id -2), which also keeps the colour
    // and flags; the real rectangle is that of the real user mask (id -3) of
    // a layer with a vector mask as well as a pixel mask. The mask channels'
    // data is sized by these rectangles, not by the layer's. A value without
    // its channel has no place and is dropped.
    TFileStreamBuf mask = Extra.Window(Extra.ReadBin(4));
    if (mask.Remaining() >= 18) {
      const int userIndex = Layer.FChannels.IndexOfColorType(TPsdFileColorType::ctMask);
      TPsdFileChannel* user = userIndex >= 0 ? Layer.FChannels[userIndex] : nullptr;
      ReadMaskRect(mask, Layer, user);
      const int defaultColor = mask.ReadByte();
      const int flags = mask.ReadByte();
      if (user) {
        user->FDefaultColor = defaultColor;
        user->FFlag = flags;
      }
      if (mask.Remaining() >= 18) {
        mask.ReadDumy(2);
        const int realIndex = Layer.FChannels.IndexOfMode(kPsdRealUserMaskMode);
        ReadMaskRect(mask, Layer, realIndex >= 0 ? Layer.FChannels[realIndex] : nullptr);
      }
    }
  }
  {
    TFileStreamBuf ranges = Extra.Window(Extra.ReadBin(4));
    Layer.FBlends.Clear();
    for (int i = 0; ranges.Remaining() >= 8; ++i) {
      if (i == 0)
        Layer.FBlendGlay.LoadFromStream(ranges);
      else
        Layer.FBlends.Add()->LoadFromStream(ranges);
    }
  }
  Layer.FNameShifJis = Extra.ReadStrPascal(Extra.ReadByte());
  // Additional information blocks. A block without the signature, or one
  // that claims more than the record holds, ends the reading of the record,
  // which then continues at its stated end all the same.
  while (Extra.Remaining() >= 12) {
    const QByteArray signature = Extra.ReadStr(4);
    if (signature != "8BIM") break;
    const QByteArray key = Extra.ReadStr(4);
    const quint32 length = TFileStreamBuf(Extra).ReadBin(4);
    if (qint64(length) + 4 > Extra.Remaining()) break;
    // The block keeps its length field: the Unicode name reads it itself.
    TFileStreamBuf block = Extra.Window(qint64(length) + 4);
    if (key == "luni") {
      if (length >= 4) Layer.FNameUnicode = block.ReadStrUnicodeSizeLenData();
    } else if ((key == "lsct" || key == "lsdk") && length >= 4) {
      // The section divider ("lsdk" where Photoshop nests it): the type, then
      // from 12 bytes on the folder's own blend mode, which is the one that
      // counts (the record of a pass-through folder may say "norm").
      block.ReadDumy(4);
      Layer.FLayerType = qint32(block.ReadBin(4));
      if (length >= 12 && block.ReadStr(4) == "8BIM") {
        Layer.FBlendMode = BlendTypeFromKey(block.ReadStr(4));
        Layer.FSectionBlend = true;
      }
    } else {
      Layer.FBlockFeatures |= PsdBlockFeature(key, block);
    }
  }
}

std::optional<TFileRangeReader> TPSDImage::OpenPixelSource() {
  if (!FSource) return std::nullopt;
  if (FSource->IsFromFile()) {
    if (!QFileInfo::exists(FFileName)) return std::nullopt;
    if (!FSource->IsCurrent()) {
      FSource = ReadChangedFile();
      DropPixels();
    }
  }
  return TFileRangeReader(FSource);
}

std::shared_ptr<const TFileBytes> TPSDImage::ReadChangedFile() const {
  // A painting program saved over the file. Its new bytes may be drawn only
  // where the records in memory still describe them: the same layers with
  // their channel data at the same places. Anything else needs a new load,
  // which only the owner can do (it holds the tree).
  TPSDImage now;
  try {
    now.ReadFile(FFileName);
  } catch (const Exception& e) {
    throw EPsdError(
        QStringLiteral("PSD ファイル「%1」は読み込んだ後に書き換えられ、今は読めません。ファイルを確かめて"
                       "から「更新」で読み込み直してください：%2")
            .arg(FFileName, e.Message()));
  }
  if (!SameLayout(*this, now))
    throw EPsdError(
        QStringLiteral("PSD ファイル「%1」は読み込んだ後に書き換えられ、レイヤーが変わっています。「更新」で"
                       "読み込み直してください")
            .arg(FFileName));
  return now.FSource;
}
