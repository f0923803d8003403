#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <memory>
#include <vector>

#include "chara/psd/psdfilelayer.h"

class TFileRangeReader;

// One plane of a drawn layer as the file stores it: raw rows are used where
// they lie, PackBits rows are decoded one at a time, only the columns asked
// for, into a buffer of the caller's as they are drawn. A layer so costs the
// memory of its file data, not that of its samples, and nothing is written
// twice: a character's decoded layers would be gigabytes, most of them
// transparent.
class TPlaneRows {
 public:
  // A plane that repeats Row (at least the layer's width long, never freed).
  void SetConstant(const std::uint8_t* Row);
  // Samples decoded elsewhere, Width per row; they must outlive this plane.
  void SetSamples(const std::uint8_t* Samples, int Width);
  // A raw or PackBits channel's data from its compression word on (see
  // DecodeChannelData), Width x Height samples; false for another
  // compression (the caller decodes it whole). Raises what
  // DecodeChannelData raises for data it cannot decode. PackBits rows are
  // found by their byte counts when those add up to the data exactly (as
  // every writer stores them), else by walking every packet once.
  bool SetChannel(QByteArray Data, int Width, int Height);

  // Row Y: a pointer P whose P[X0] .. P[X1 - 1] are the row's samples at
  // those columns (0 <= X0 <= X1 <= width); Buffer (the width long) may be
  // written for them. Raises EReadError on a row whose packets run past the
  // data. Safe from several threads with buffers of their own.
  const std::uint8_t* Row(int Y, int X0, int X1, std::uint8_t* Buffer) const;
  // Row Y's samples at Columns (ascending), Count of them, into Out.
  void Samples(int Y, const int* Columns, int Count, std::uint8_t* Out) const;
  // The columns of row Y within [X0, X1) from the first to the last
  // non-zero sample (First == End when none), found without writing the
  // row out. Raises as Row does.
  TRowSpan Span(int Y, int X0, int X1) const;
  // Bytes held for the plane.
  qsizetype HeldBytes() const { return FData.size() + qsizetype(FStarts.size() * sizeof(std::uint32_t)); }

 private:
  enum class TKind { Constant, Samples, PackBits };
  TKind FKind = TKind::Constant;
  const std::uint8_t* FSamples = nullptr;
  int FWidth = 0;
  QByteArray FData;
  // PackBits: where each row's packets start in FData, the end last.
  std::vector<std::uint32_t> FStarts;
  // The starts came from the byte counts alone (see SetChannel).
  bool FCountsExact = false;
};

// The four planes a layer is drawn from (colour and transparency, as
// LayerPlanes chooses them).
struct TLayerRows {
  TPlaneRows R, G, B, A;
  // The memory the planes' file data lies in, when it is shared with other
  // layers' (see ReadLayerRows).
  std::shared_ptr<const void> Block;
};

// Reads Layer's drawn planes from Source: raw and PackBits channels as they
// are stored, a layer with channels of another compression (or one read
// whole before) from its decoded samples. Every channel of colour or
// transparency is checked as LoadFromBitmap checks it, with the same error.
// With Block set, the channels' file data is read into Block's memory from
// Buffer on (room for LayerRowsBytes(Layer) bytes) rather than into memory
// of its own, and the rows keep Block.
TLayerRows ReadLayerRows(TPsdFileLayer& Layer, TFileRangeReader& Source, char* Buffer = nullptr,
                         std::shared_ptr<const void> Block = {});
// The bytes of file data ReadLayerRows reads for Layer at most.
qint64 LayerRowsBytes(const TPsdFileLayer& Layer);

// The samples at Rows x Columns (both ascending, repeats allowed) of one raw
// or PackBits channel of Width x Height samples whose data (compression word
// first) lies at Address, Length bytes, read from Source alone: the
// compression word and the row counts, then only the bytes of the rows
// asked for. Out receives Columns.size() samples per entry of Rows, as
// DecodeChannelData gives them. False, with nothing read past the counts,
// for another compression or PackBits counts that do not add up to the data
// (such rows are found only by walking every packet). Raises on data that
// cannot hold the rows.
bool ReadChannelSamples(TFileRangeReader& Source, qint64 Address, qint64 Length, int Width, int Height,
                        const std::vector<int>& Rows, const std::vector<int>& Columns,
                        std::vector<std::uint8_t>& Out);

// The samples at Columns (ascending) of one PackBits row, Data[Start, End),
// into Out, Count of them; 0 past the row's packets. Returns where the
// packets read end. EReadError on data that ends inside a packet.
qsizetype DecodePackBitsSamples(QByteArrayView Data, qsizetype Start, qsizetype End, const int* Columns,
                                int Count, std::uint8_t* Out);

// Decodes columns [X0, X1) of one PackBits row, Data[Start, End), into Out
// (the same places); samples past the row's packets are 0. Returns where
// its packets end (past End when one runs over). EReadError on data that
// ends inside a packet.
qsizetype DecodePackBitsColumns(QByteArrayView Data, qsizetype Start, qsizetype End, int X0, int X1,
                                std::uint8_t* Out);
