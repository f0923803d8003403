#pragma once

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Large blocks of decoded samples: aligned to 2 MiB and offered to the kernel
// for huge pages, so the first touch of a 4 MB channel costs two page faults
// instead of a thousand. Small blocks come from the usual heap.
void* AllocateSampleBlock(std::size_t Bytes);
void FreeSampleBlock(void* Block, std::size_t Bytes) noexcept;

// Leaves new elements uninitialised: decoded samples are written once, by the
// decoder, not zeroed first (a large character's layers are gigabytes).
template <typename T>
struct TDefaultInitAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TDefaultInitAllocator<U>;
  };
  using std::allocator<T>::allocator;
  T* allocate(std::size_t Count) { return static_cast<T*>(AllocateSampleBlock(Count * sizeof(T))); }
  void deallocate(T* Block, std::size_t Count) noexcept { FreeSampleBlock(Block, Count * sizeof(T)); }
  template <typename U>
  void construct(U* Item) noexcept {
    ::new (static_cast<void*>(Item)) U;
  }
  template <typename U, typename... Args>
  void construct(U* Item, Args&&... Arguments) {
    ::new (static_cast<void*>(Item)) U(std::forward<Args>(Arguments)...);
  }
};

// A channel's samples, row by row.
using TChannelImage = std::vector<std::uint8_t, TDefaultInitAllocator<std::uint8_t>>;

// Channel image data compression, the word in front of every channel's data.
enum class TPsdCompression { Raw = 0, PackBits = 1, Zip = 2, ZipPrediction = 3 };

// Decodes one channel's image data (Data starts at its compression word) into
// Out, Width x Height samples row by row. Raw, PackBits and ZIP (with or
// without prediction) are decoded; another compression leaves Out empty,
// which readers take as all zero. Data
// too short raises EReadError; data that cannot hold so many samples, or ZIP
// data that does not inflate, raises EPsdError. Out is sized only after the
// data has been found able to fill it.
void DecodeChannelData(QByteArrayView Data, int Width, int Height, TChannelImage& Out);

// The first Planes of the Channels planes of the image data section (the
// merged picture), Width x Height each, one after the other into Out. The
// section has one compression word for all channels and, when PackBits, the
// byte counts of every channel's rows before any row. Errors as
// DecodeChannelData's.
void DecodeMergedImage(QByteArrayView Data, int Width, int Height, int Channels, int Planes,
                       TChannelImage& Out);

// PackBits rows after their byte counts: each row is decoded until its count
// is used up (a run that crosses the count ends where it ends and the next
// row starts there); bytes past Width are dropped, a row that ends short is
// filled with zeros. Returns the bytes used.
qsizetype DecodePackBitsRows(QByteArrayView Data, const std::uint16_t* RowCounts, int Width, int Height,
                             std::uint8_t* Out);

// EReadError "Read beyond end of buffer": data that ends inside a packet.
[[noreturn]] void ThrowPackBitsBeyondEnd();

// Walks the PackBits packets of one row in Data[0, Size) from Start until
// End is reached (a packet may run past it, and the next row then starts
// where it ends) or Done(Column) holds, handing each literal to
// Literal(Column, Count, Bytes) and each run to Run(Column, Count, Value);
// Column is where the packet's first sample goes. Returns where the packets
// read end. Every reader of PackBits rows goes through here, so they all
// agree on the format's quirks (128 is no packet; a row ends by its byte
// count, not by its width).
template <typename TLiteral, typename TRun, typename TDone>
qsizetype WalkPackBitsRow(const std::uint8_t* Data, qsizetype Size, qsizetype Start, qsizetype End,
                          TLiteral&& Literal, TRun&& Run, TDone&& Done) {
  qsizetype pos = Start;
  qint64 column = 0;
  while (pos < End && !Done(column)) {
    if (pos >= Size) ThrowPackBitsBeyondEnd();
    const int header = Data[pos++];
    if (header < 128) {
      const qint64 count = header + 1;
      if (count > Size - pos) ThrowPackBitsBeyondEnd();
      Literal(column, count, Data + pos);
      column += count;
      pos += count;
    } else if (header > 128) {
      if (pos >= Size) ThrowPackBitsBeyondEnd();
      const qint64 count = 257 - header;
      Run(column, count, Data[pos++]);
      column += count;
    }
  }
  return pos;
}

// Walks one row's packets without decoding them (see WalkPackBitsRow).
qsizetype SkipPackBitsRow(const std::uint8_t* Data, qsizetype Size, qsizetype Pos, qsizetype RowEnd);

// Rows of one channel for a picture that needs only some of them: Rows
// (ascending, in 0 .. Height - 1, repeats allowed) are decoded into Out,
// Width samples per entry of Rows, the same samples DecodeChannelData gives
// for those rows. Raw and PackBits data are read only as far as the last row
// asked for, and only those rows are written; for any other compression this
// returns false and Out is left alone. Damaged data raises as
// DecodeChannelData does.
bool DecodeChannelRows(QByteArrayView Data, int Width, int Height, const std::vector<int>& Rows,
                       std::vector<std::uint8_t>& Out);
