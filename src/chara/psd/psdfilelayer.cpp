/*
 * Turns the fields of a layer record into typed values and decodes the layer's pixels on demand.
 * Record parsing has to fill in ids, lengths, rectangles and data addresses first; LoadFromBitmap
 * then reads the samples from them, channel by channel, or by cutting one merged picture into
 * planes when FMergedChannels is set. Both ways set FImageLoaded only at their end, so a load that
 * raised is tried again on the next call. Channel roles depend on the file's ids and blend modes
 * on the position in kBlendKeys, so that table and the enum must change together.
 */
#include "chara/psd/psdfilelayer.h"

#include <algorithm>

#include "chara/psd/filestreambuf.h"
#include "chara/psd/psdchanneldata.h"
#include "chara/psd/psderror.h"
#include "chara/psd/psdlimits.h"
#include "persistence/textencoding.h"

namespace {

// A detail already saying the file is corrupt says it once in the whole
// message.
QString WithoutCorruptMark(const QString& Detail) {
  const QString mark = QStringLiteral("壊れた PSD です：");
  return Detail.startsWith(mark) ? Detail.mid(mark.size()) : Detail;
}

// Index n - 1 holds the key of TPsdFileBlandType value n.
constexpr const char* kBlendKeys[kPsdBlendTypeCount - 1] = {
    "pass", "norm", "diss", "dark", "mul ", "idiv", "lbrn", "dkCl", "lite", "scrn",
    "div ", "lddg", "lgCl", "over", "sLit", "hLit", "vLit", "lLit", "pLit", "hMix",
    "diff", "smud", "fsub", "fdiv", "hue ", "sat ", "col ", "lum "};

}  // namespace

TPsdFileBlandType BlendTypeFromKey(QByteArrayView Key) {
  if (Key.size() != 4) return TPsdFileBlandType::btNil;
  // Photoshop writes the colour mode as "colr"; "col " is kept as well.
  if (Key == QByteArrayView("colr", 4)) return TPsdFileBlandType::btCol;
  // btNil takes value 0, so table index i stands for value i + 1: "mul " at index 4 gives 5, which
  // is btMul.
  for (int i = 0; i < kPsdBlendTypeCount - 1; ++i)
    if (Key == QByteArrayView(kBlendKeys[i], 4)) return TPsdFileBlandType(i + 1);
  return TPsdFileBlandType::btNil;
}

// Empty for btNil. btCol gives "col " even when it was read from "colr".
QByteArray BlendKeyOf(TPsdFileBlandType Type) {
  const int value = int(Type);
  if (value < 1 || value >= kPsdBlendTypeCount) return QByteArray();
  return QByteArray(kBlendKeys[value - 1], 4);
}

TPsdFileColorType ColorTypeFromMode(int Mode) {
  switch (Mode) {
    case 0:
      return TPsdFileColorType::ctR;
    case 1:
      return TPsdFileColorType::ctG;
    case 2:
      return TPsdFileColorType::ctB;
    case 65535:
      return TPsdFileColorType::ctAlpha;
    case 65534:
      return TPsdFileColorType::ctMask;
    default:
      return TPsdFileColorType::ctNil;
  }
}

// Takes 6 bytes. The rectangle comes from the layer record or its mask block, and the data address
// only once all records are read, as the lengths add up to it.
void TPsdFileChannel::LoadFromStream(TFileStreamBuf& Stream) {
  FMode = int(Stream.ReadBin(2));
  FImageLength = Stream.ReadBin(4);
  FColorType = ColorTypeFromMode(FMode);
}

// Mask ids are stored as large unsigned numbers (65534, 65533), so the test for ids below 3 keeps
// a mask's own rectangle from changing the layer's size.
int TPsdFileChannels::Height() const {
  int result = 0;
  for (const TPsdFileChannel* channel : *this)
    if (channel->FMode < 3) result = std::max(result, channel->Height());
  return result;
}

int TPsdFileChannels::Width() const {
  int result = 0;
  for (const TPsdFileChannel* channel : *this)
    if (channel->FMode < 3) result = std::max(result, channel->Width());
  return result;
}

int TPsdFileChannels::IndexOfColorType(TPsdFileColorType Type) const {
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i]->FColorType == Type) return i;
  return -1;
}

int TPsdFileChannels::IndexOfMode(int Mode) const {
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i]->FMode == Mode) return i;
  return -1;
}

void TPsdFileBlend::LoadFromStream(TFileStreamBuf& Stream) {
  FSource = Stream.ReadBin(4);
  FAddress = Stream.ReadBin(4);
}

QString TPsdFileLayer::Name() const {
  if (!FNameUnicode.isEmpty()) return FNameUnicode;
  return DecodeAnsi(FNameShifJis);
}

void TPsdFileLayer::LoadFromBitmap(TFileRangeReader& Source) {
  if (FImageLoaded) return;
  if (FMergedChannels > 0) {
    LoadMergedImage(Source);
    return;
  }
  for (int i = 0; i < FChannels.Count(); ++i) {
    TPsdFileChannel* channel = FChannels[i];
    try {
      DecodeChannelData(Source.Read(channel->FImageAdr, channel->FImageLength), channel->Width(),
                        channel->Height(), channel->FImage);
    } catch (const EFileError&) {
      // Passed on unchanged, for a mask channel too, so that it is neither reported as a corrupt
      // channel nor dropped with one.
      throw;
    } catch (const Exception& e) {
      // Masks and channels of unknown role are never drawn: one that does not
      // decode (a size the reader cannot know, a file cut since) must not keep
      // the layer from being drawn.
      if (channel->FColorType == TPsdFileColorType::ctMask ||
          channel->FColorType == TPsdFileColorType::ctNil) {
        // The rectangle stays while the samples are gone, so Row() must not be used on such a
        // channel.
        channel->FImage.clear();
        continue;
      }
      throw EPsdError(ChannelErrorText(i, e.Message()));
    }
  }
  FImageLoaded = true;
}

// The id is shown signed, as the format defines it: 65535 appears as -1. Channel must be a valid
// index.
QString TPsdFileLayer::ChannelErrorText(int Channel, QString Detail) const {
  return QStringLiteral("壊れた PSD です：レイヤー %1（「%2」）のチャンネル %3（ID %4）：%5")
      .arg(FIndex)
      .arg(Name())
      .arg(Channel)
      .arg(qint16(FChannels[Channel]->FMode))
      .arg(WithoutCorruptMark(Detail));
}

void TPsdFileLayer::LoadMergedImage(TFileRangeReader& Source) {
  const int width = FChannels.Width(), height = FChannels.Height();
  TChannelImage all;
  try {
    if (FMergedChannels < 3 || FMergedChannels > kPsdMaxChannels)
      throw EPsdError(QStringLiteral("壊れた PSD です：チャンネルが %1 個です").arg(FMergedChannels));
    // The section does not state its data length, so everything from FMergedAdr to the end of the
    // file is handed over.
    DecodeMergedImage(Source.Read(FMergedAdr, Source.Bytes().Size() - FMergedAdr), width, height,
                      FMergedChannels, 3, all);
  } catch (const EFileError&) {
    throw;
  } catch (const Exception& e) {
    throw EPsdError(QStringLiteral("壊れた PSD です：統合画像：%1").arg(WithoutCorruptMark(e.Message())));
  }
  const size_t plane = size_t(width) * size_t(height);
  for (TPsdFileChannel* channel : FChannels) {
    channel->FImage.clear();
    // Another compression leaves the picture out: transparent, as a layer.
    if (all.empty()) continue;
    if (channel->FColorType == TPsdFileColorType::ctAlpha) {
      // The transparency channel has no plane in the decoded picture; it is filled as fully
      // opaque.
      channel->FImage.assign(plane, 255);
      continue;
    }
    // The channel's id, not its place in the list, picks the plane, because the transparency comes
    // first in the list. At 100 × 50 a plane is 5000 samples and blue (id 2) starts at 10000.
    const size_t offset = size_t(channel->FMode) * plane;
    channel->FImage.assign(all.begin() + qsizetype(offset), all.begin() + qsizetype(offset + plane));
  }
  FImageLoaded = true;
}

// Records run from the bottom of the stack up, so of several layers with the same path the lowest
// is found.
int TPsdFileLayers::IndexOfAnmText(const QString& AnmText) const {
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i]->FAnmText == AnmText) return i;
  return -1;
}
