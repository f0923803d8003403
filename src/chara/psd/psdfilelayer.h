#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "chara/psd/psdchanneldata.h"
#include "chara/psd/psdownedlist.h"

class TFileRangeReader;
class TFileStreamBuf;
class TPSDImage;
class TPsdFileTree;
struct TLayerRows;

// Blend mode of a layer ("Bland" as the system has always spelt it). The
// values are the positions of the keys in the file's blend key table, so
// their order is fixed; btNil is a key outside the table.
enum class TPsdFileBlandType {
  btNil,
  btPass,
  btNorm,
  btDiss,
  btDark,
  btMul,
  btIdiv,
  btLbrn,
  btDkCl,
  btLite,
  btScrn,
  btDiv,
  btLddg,
  btLgCl,
  btOver,
  btSLit,
  btHLit,
  btVLit,
  btLLit,
  btPLit,
  btHMix,
  btDiff,
  btSmud,
  btFsub,
  btFdiv,
  btHue,
  btSat,
  btCol,
  btLum
};
constexpr int kPsdBlendTypeCount = 29;

// The four-byte blend key as it stands in the file ("mul " with its blank);
// "colr" is the colour mode too.
TPsdFileBlandType BlendTypeFromKey(QByteArrayView Key);
QByteArray BlendKeyOf(TPsdFileBlandType Type);

// Role of a channel, from its id.
enum class TPsdFileColorType { ctNil, ctR, ctG, ctB, ctAlpha, ctMask };
// Id as an unsigned 16-bit number: 0, 1, 2 colour, 65535 (-1) transparency,
// 65534 (-2) user mask.
TPsdFileColorType ColorTypeFromMode(int Mode);
// Id of the real user mask (-3) of a layer with a vector mask as well as a
// pixel mask; its role is ctNil, as it is never drawn.
constexpr int kPsdRealUserMaskMode = 65533;

// One channel of a layer record: where its data lies in the file and, once
// the layer was drawn, its samples in its own rectangle.
class TPsdFileChannel {
 public:
  // Reads the id and the data length.
  void LoadFromStream(TFileStreamBuf& Stream);

  int Height() const { return FBottom - FTop; }
  int Width() const { return FRight - FLeft; }
  int Mode() const { return FMode; }
  TPsdFileColorType ColorType() const { return FColorType; }
  qint64 ImageLength() const { return FImageLength; }
  qint64 ImageAdr() const { return FImageAdr; }
  // Samples row by row, Width() per row; empty until the layer is loaded.
  const TChannelImage& Image() const { return FImage; }
  const std::uint8_t* Row(int Y) const { return FImage.data() + size_t(Y) * size_t(Width()); }

  qint64 FImageLength = 0;
  int FTop = 0, FLeft = 0, FRight = 0, FBottom = 0;
  // The user mask's default colour and flags (mask channel only).
  int FDefaultColor = 0, FFlag = 0;
  int FMode = 0;
  qint64 FImageAdr = 0;
  TChannelImage FImage;
  TPsdFileColorType FColorType = TPsdFileColorType::ctNil;
};

class TPsdFileChannels : public TPsdOwnedList<TPsdFileChannel> {
 public:
  // The largest size among the colour channels (ids 0 to 2); 0 without any.
  int Height() const;
  int Width() const;
  // First channel of that role, -1 when none.
  int IndexOfColorType(TPsdFileColorType Type) const;
  // First channel of that id (as an unsigned 16-bit number), -1 when none.
  int IndexOfMode(int Mode) const;
};

// One blending range as stored: source and destination range.
class TPsdFileBlend {
 public:
  void LoadFromStream(TFileStreamBuf& Stream);
  quint32 Source() const { return FSource; }
  quint32 Address() const { return FAddress; }

  quint32 FSource = 0;
  quint32 FAddress = 0;
};
using TPsdFileBlends = TPsdOwnedList<TPsdFileBlend>;

// The columns [First, End) of one layer row outside which its transparency
// is 0 (First == End: the whole row is transparent).
struct TRowSpan {
  int First = 0;
  int End = 0;
};

// One layer record. Pixels are read the first time the layer is drawn.
class TPsdFileLayer {
 public:
  // Record's name: the Unicode name when it has one, else the stored bytes
  // in code page 932. Setting it sets the Unicode name (memory only).
  QString Name() const;
  void SetName(const QString& Value) { FNameUnicode = Value; }
  // Bit 1 of the flags clear.
  bool Visible() const { return (FFlag & 2) == 0; }
  // The visibility of the layer's tree node (with its name rules when set);
  // false, and nothing set, without a node.
  bool TreeVisible() const;
  void SetTreeVisible(bool Value);

  int ChannelCount() const { return FChannelCount; }
  TPsdFileChannels& Channels() { return FChannels; }
  const TPsdFileChannels& Channels() const { return FChannels; }
  TPsdFileBlandType BlendMode() const { return FBlendMode; }
  int TransParent() const { return FTransParent; }
  int Clipping() const { return FClipping; }
  int Flag() const { return FFlag; }
  int LayerType() const { return FLayerType; }
  int Index() const { return FIndex; }
  TPSDImage* Owner() const { return FOwner; }
  TPsdFileTree* Tree() const { return FTree; }
  QString AnmText() const { return FAnmText; }
  QString AnmGroup() const { return FAnmGroup; }
  QString AnmGroup2() const { return FAnmGroup2; }
  bool ImageLoaded() const { return FImageLoaded; }

  // Reads every channel's samples from Source unless they were read before.
  // A channel that is drawn and does not decode raises EPsdError naming this
  // layer and the channel; a mask or unknown channel, never drawn, is then
  // left without samples instead.
  void LoadFromBitmap(TFileRangeReader& Source);
  // The message of a drawn channel (index Channel) that does not decode.
  QString ChannelErrorText(int Channel, QString Detail) const;
  // The same from the owner's file (see TPSDImage::OpenPixelSource); false
  // when that file no longer exists.
  bool LoadImage();
  // Draws this layer alone into ABitmap (sized to the layer, cleared first)
  // with its blend mode and opacity. False for a layer without channels, one
  // of exactly five (a user mask: the tool's layer pictures leave those out)
  // and an empty one.
  bool ImageToBitmap(QImage& ABitmap);

  int FChannelCount = 0;
  TPsdFileChannels FChannels;
  int FTransParent = 255;
  int FClipping = 0;
  int FFlag = 0;
  TPsdFileBlends FBlends;
  TPsdFileBlend FBlendGlay;
  QByteArray FNameShifJis;
  QString FNameUnicode;
  // 0 pixel layer, 1 open folder, 2 closed folder, 3 end of a folder.
  int FLayerType = 0;
  int FProtectFlag = 0;
  TPSDImage* FOwner = nullptr;
  // From the record's blend key; a folder's from its section divider.
  TPsdFileBlandType FBlendMode = TPsdFileBlandType::btNil;
  QString FAnmText, FAnmGroup, FAnmGroup2;
  TPsdFileTree* FTree = nullptr;
  bool FImageLoaded = false;
  // Once the layer is drawn: the planes it is drawn from (its file data, see
  // TLayerRows), the row spans of its transparency on the canvas (columns
  // off the canvas left out) and the canvas rectangle they cover.
  std::shared_ptr<const TLayerRows> FRows;
  std::vector<TRowSpan> FSpans;
  QRect FCoverage;
  bool FSpansReady = false;
  int FIndex = 0;
  // What the record's additional blocks use that composing leaves out
  // (TPsdFeature bits, see psdfeatures.h); the rest is told by the fields.
  quint32 FBlockFeatures = 0;
  // The folder's blend mode came from its section divider, which alone
  // tells a pass-through folder from an isolated one.
  bool FSectionBlend = false;
  // Set on the stand-in layer of a file without layer records: its channels
  // are the image data section's first three (and an opaque transparency),
  // FMergedChannels planes stored one after the other from FMergedAdr.
  int FMergedChannels = 0;
  qint64 FMergedAdr = 0;

 private:
  void LoadMergedImage(TFileRangeReader& Source);
};

class TPsdFileLayers : public TPsdOwnedList<TPsdFileLayer> {
 public:
  // First layer whose path text equals AnmText exactly, -1 when none.
  int IndexOfAnmText(const QString& AnmText) const;
};
