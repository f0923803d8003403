/*
 * Keeps a layer's colour and transparency channels as read from the file and unpacks PackBits data
 * only when a row is asked for. ReadLayerRows fills one TPlaneRows per drawn channel through
 * SetChannel, which works out where each row starts; Row, Samples and Span then go straight to a
 * row by those starts. ReadChannelSamples instead picks a few pixels directly from the file and
 * keeps nothing of the channel. When a channel cannot be used by rows, the whole layer is decoded
 * and the planes point at the layer's own samples.
 */
#include "chara/psd/psdlayerrows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chara/psd/filebytes.h"
#include "chara/psd/psdchanneldata.h"
#include "chara/psd/psdcompose.h"
#include "chara/psd/psderror.h"
#include "chara/psd/psdfilelayer.h"

namespace {

[[noreturn]] void ThrowBeyondEnd() { ThrowPackBitsBeyondEnd(); }

// Where each PackBits row starts when rows are read one after the other, as
// DecodePackBitsRows reads them: a packet may run past its row's count, and
// the next row then starts where it ends. Checks every packet.
void WalkPackBitsRows(const std::uint8_t* Data, qsizetype Size, qsizetype Begin, const std::uint8_t* Counts,
                      int Height, std::vector<std::uint32_t>& Starts) {
  qsizetype pos = Begin;
  for (int y = 0; y < Height; ++y) {
    Starts[size_t(y)] = std::uint32_t(pos);
    // The count is a big-endian 16-bit number and gives only the nominal end; the position
    // returned, which may lie beyond it, is where the next row begins.
    pos = SkipPackBitsRow(Data, Size, pos, pos + ((Counts[2 * y] << 8) | Counts[2 * y + 1]));
  }
  Starts[size_t(Height)] = std::uint32_t(pos);
}

// Packets are short (brush strokes, strands of hair): a library call per
// packet would cost more than its bytes. Writes whole 16-byte chunks while
// they end at or before Limit, which the following packets (or the zeros
// after the last) overwrite; reads In only up to InEnd.
inline void CopyPacket(std::uint8_t* Out, qint64 Count, qint64 Limit, const std::uint8_t* In,
                       const std::uint8_t* InEnd) {
#if defined(__SSE2__)
  // With Count 5 and Limit 40 one chunk writes 16 bytes, 11 of them spill. With Count 20 and Limit
  // 24 the second chunk would end at 32, so memcpy takes the last 4 bytes.
  qint64 i = 0;
  for (; i < Count && i + 16 <= Limit && In + i + 16 <= InEnd; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + i)));
  if (i < Count) std::memcpy(Out + i, In + i, size_t(Count - i));
#else
  std::memcpy(Out, In, size_t(Count));
#endif
}

// Spills past Count up to Limit like CopyPacket, so packets have to be written in ascending column
// order, or a spill would overwrite finished bytes.
inline void FillPacket(std::uint8_t* Out, qint64 Count, qint64 Limit, std::uint8_t Value) {
#if defined(__SSE2__)
  const __m128i splat = _mm_set1_epi8(char(Value));
  qint64 i = 0;
  for (; i < Count && i + 16 <= Limit; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i), splat);
  if (i < Count) std::memset(Out + i, Value, size_t(Count - i));
#else
  std::memset(Out, Value, size_t(Count));
#endif
}

}  // namespace

// Out is indexed by the row's own columns, not from X0: column X0 lands in Out[X0], so the buffer
// needs X1 bytes although only [X0, X1) is filled. The result is the position the walk reached,
// which the caller compares with End to detect a packet running past its row.
qsizetype DecodePackBitsColumns(QByteArrayView Data, qsizetype Start, qsizetype End, int X0, int X1,
                                std::uint8_t* Out) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(Data.data());
  const std::uint8_t* const dataEnd = data + Data.size();
  qint64 written = 0;
  // Columns only grow, so the packets after X1 change nothing asked for.
  const qsizetype pos = WalkPackBitsRow(
      data, Data.size(), Start, End,
      [&](qint64 Column, qint64 Count, const std::uint8_t* Bytes) {
        // Clips the packet to the wanted columns. With X0 = 10 and X1 = 20, a packet of 5 bytes at
        // column 8 gives a = 10 and b = 13: 3 bytes are copied from Bytes + 2, and the spill may
        // go no further than column 20.
        const qint64 a = std::max<qint64>(Column, X0), b = std::min<qint64>(Column + Count, X1);
        if (a < b) CopyPacket(Out + a, b - a, X1 - a, Bytes + (a - Column), dataEnd);
        written = Column + Count;
      },
      [&](qint64 Column, qint64 Count, std::uint8_t Value) {
        const qint64 a = std::max<qint64>(Column, X0), b = std::min<qint64>(Column + Count, X1);
        if (a < b) FillPacket(Out + a, b - a, X1 - a, Value);
        written = Column + Count;
      },
      [&](qint64 Column) { return Column >= X1; });
  // A row whose packets end early is filled up with zeros. This also clears what the last packet's
  // 16-byte chunk spilled beyond its end.
  if (written < X1) {
    const qint64 from = std::max<qint64>(written, X0);
    std::memset(Out + from, 0, size_t(X1 - from));
  }
  return pos;
}

// Columns must ascend, since k only moves forward; repeats are fine. For columns 2, 2, 7, a packet
// covering 0 to 4 fills the first two entries and one covering 5 to 9 the third. Out is packed,
// one byte per entry of Columns, unlike the output of DecodePackBitsColumns.
qsizetype DecodePackBitsSamples(QByteArrayView Data, qsizetype Start, qsizetype End, const int* Columns,
                                int Count, std::uint8_t* Out) {
  int k = 0;
  // The columns below a packet's were taken by the packets before it.
  const qsizetype pos = WalkPackBitsRow(
      reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size(), Start, End,
      [&](qint64 Column, qint64 Length, const std::uint8_t* Bytes) {
        for (; k < Count && Columns[k] < Column + Length; ++k) Out[k] = Bytes[Columns[k] - Column];
      },
      [&](qint64 Column, qint64 Length, std::uint8_t Value) {
        for (; k < Count && Columns[k] < Column + Length; ++k) Out[k] = Value;
      },
      [&](qint64) { return k >= Count; });
  // Columns past the last packet read as 0, matching the zero fill of DecodePackBitsColumns.
  for (; k < Count; ++k) Out[k] = 0;
  return pos;
}

void TPlaneRows::Samples(int Y, const int* Columns, int Count, std::uint8_t* Out) const {
  if (FKind != TKind::PackBits) {
    const std::uint8_t* row = FKind == TKind::Constant ? FSamples : FSamples + size_t(Y) * size_t(FWidth);
    for (int k = 0; k < Count; ++k) Out[k] = row[Columns[k]];
    return;
  }
  const qsizetype end = FStarts[size_t(Y) + 1];
  // The end is checked only for starts summed from the counts; starts found by walking the packets
  // already lie where each row really ends.
  if (DecodePackBitsSamples(FData, FStarts[size_t(Y)], end, Columns, Count, Out) > end && FCountsExact)
    ThrowBeyondEnd();
}

void TPlaneRows::SetConstant(const std::uint8_t* Row) {
  *this = TPlaneRows();
  // The row is borrowed, not copied. It must outlive this object and be long enough for any column
  // asked for, and it serves every Y.
  FSamples = Row;
}

// Borrows Samples as well. Rows must follow one another without padding, because row Y is looked
// up at Y * Width.
void TPlaneRows::SetSamples(const std::uint8_t* Samples, int Width) {
  *this = TPlaneRows();
  FKind = TKind::Samples;
  FSamples = Samples;
  FWidth = Width;
}

// Returns false for data too short to hold a compression word or for a compression not handled
// here, which makes ReadLayerRows decode the layer whole; throws when the data is too small for
// what it claims. This object is replaced only after the checks have passed, so a refusal leaves
// it as it was.
bool TPlaneRows::SetChannel(QByteArray Data, int Width, int Height) {
  if (Width < 0 || Height < 0 || Data.size() < 2) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(Data.constData());
  const int compression = (bytes[0] << 8) | bytes[1];
  const qint64 samples = qint64(Width) * Height;
  const qsizetype body = Data.size() - 2;
  if (compression == int(TPsdCompression::Raw)) {
    if (samples > body) ThrowBeyondEnd();
    *this = TPlaneRows();
    FKind = TKind::Samples;
    FWidth = Width;
    FData = std::move(Data);
    // Taken from FData after the move, so the pointer refers to the bytes this object now holds;
    // the 2 skips the compression word.
    FSamples = reinterpret_cast<const std::uint8_t*>(FData.constData()) + 2;
    return true;
  }
  if (compression != int(TPsdCompression::PackBits)) return false;
  const qint64 countBytes = qint64(Height) * 2;
  if (countBytes > body) ThrowBeyondEnd();
  // The same refusal of a claim the data cannot fill as a whole decode's.
  if (samples > body * 64 + 65536)
    throw EPsdError(QStringLiteral("壊れた PSD です：%1 画素のチャンネルに %2 バイトのデータしかありません")
                        .arg(samples)
                        .arg(body));
  const std::uint8_t* counts = bytes + 2;
  // One entry more than there are rows, so that row Y always ends at starts[Y + 1]. Three rows
  // with counts 5, 4 and 6 begin after 2 + 6 bytes, which gives 8, 13, 17 and the end 23; the
  // counts are exact if the data is 23 bytes long.
  std::vector<std::uint32_t> starts(size_t(Height) + 1);
  qint64 sum = 0;
  const qsizetype begin = 2 + qsizetype(countBytes);
  for (int y = 0; y < Height; ++y) {
    starts[size_t(y)] = std::uint32_t(begin + sum);
    sum += (counts[2 * y] << 8) | counts[2 * y + 1];
  }
  starts[size_t(Height)] = std::uint32_t(begin + sum);
  // Counts that add up to the data exactly put every row where they say: a
  // packet running past its count would push the last row past the data,
  // which a whole decode refuses, and Row refuses such a packet too.
  const bool exact = begin + sum == Data.size();
  if (!exact) WalkPackBitsRows(bytes, Data.size(), begin, counts, Height, starts);
  *this = TPlaneRows();
  FKind = TKind::PackBits;
  FWidth = Width;
  FData = std::move(Data);
  FStarts = std::move(starts);
  FCountsExact = exact;
  return true;
}

// Callers must read through the returned pointer, indexed by column from 0, and not through
// Buffer: only packed rows are written there, and then only columns [X0, X1). The other kinds
// return stored memory and leave Buffer untouched.
const std::uint8_t* TPlaneRows::Row(int Y, int X0, int X1, std::uint8_t* Buffer) const {
  switch (FKind) {
    case TKind::Constant:
      return FSamples;
    case TKind::Samples:
      return FSamples + size_t(Y) * size_t(FWidth);
    case TKind::PackBits:
      break;
  }
  const qsizetype end = FStarts[size_t(Y) + 1];
  const qsizetype reached = DecodePackBitsColumns(FData, FStarts[size_t(Y)], end, X0, X1, Buffer);
  if (FCountsExact && reached > end) ThrowBeyondEnd();
  return Buffer;
}

// Rows and Columns must be ascending: only their first and last entries are checked against the
// size, and the decoding relies on the order. A false result means the channel cannot be picked
// apart this way, and SampleLayer then falls back to decoding it from its full data.
bool ReadChannelSamples(TFileRangeReader& Source, qint64 Address, qint64 Length, int Width, int Height,
                        const std::vector<int>& Rows, const std::vector<int>& Columns,
                        std::vector<std::uint8_t>& Out) {
  if (Width < 0 || Height < 0 || Length < 2) return false;
  if (!Rows.empty() && (Rows.front() < 0 || Rows.back() >= Height))
    throw EPsdError(QStringLiteral("壊れた PSD です：%2 行のチャンネルに %1 行目があります")
                        .arg(Rows.back())
                        .arg(Height));
  if (!Columns.empty() && (Columns.front() < 0 || Columns.back() >= Width))
    throw EPsdError(QStringLiteral("壊れた PSD です：%2 列のチャンネルに %1 列目があります")
                        .arg(Columns.back())
                        .arg(Width));
  const size_t n = Columns.size();
  const QByteArrayView word = Source.Read(Address, 2);
  const int compression = (quint8(word[0]) << 8) | quint8(word[1]);
  const qint64 body = Length - 2;
  if (compression == int(TPsdCompression::Raw)) {
    if (qint64(Width) * Height > body) ThrowBeyondEnd();
    Out.resize(Rows.size() * n);
    for (size_t i = 0; i < Rows.size(); ++i) {
      std::uint8_t* out = Out.data() + i * n;
      // Rows repeat when the picture is taller than the layer; the line just written is copied
      // instead of being read again.
      if (i > 0 && Rows[i] == Rows[i - 1]) {
        std::memcpy(out, out - n, n);
        continue;
      }
      const QByteArrayView row = Source.Read(Address + 2 + qint64(Rows[i]) * Width, Width);
      for (size_t k = 0; k < n; ++k) out[k] = std::uint8_t(row[Columns[k]]);
    }
    return true;
  }
  if (compression != int(TPsdCompression::PackBits)) return false;
  const qint64 countBytes = qint64(Height) * 2;
  if (countBytes > body) ThrowBeyondEnd();
  const QByteArrayView counts = Source.Read(Address + 2, countBytes);
  // Offsets from the channel's first row, the end last.
  std::vector<qint64> starts(size_t(Height) + 1);
  for (int y = 0; y < Height; ++y)
    starts[size_t(y) + 1] = starts[size_t(y)] + ((quint8(counts[2 * y]) << 8) | quint8(counts[2 * y + 1]));
  const qint64 rowsAt = Address + 2 + countBytes;
  // Unless the counts fill the channel exactly, a row's offset is not certain without walking all
  // rows before it, so the caller has to take another way.
  if (starts.back() != body - countBytes) return false;
  Out.resize(Rows.size() * n);
  // Rows a page apart or less come with one read (copying the page between
  // costs less than another call); rows further apart each with its own,
  // so that a thumbnail never pulls a channel whole.
  constexpr qint64 kJoinGap = 4096;
  for (size_t i = 0; i < Rows.size();) {
    size_t last = i;
    // The gap runs from the end of one wanted row to the start of the next; a repeated row gives a
    // negative gap and joins. With rows of 100 bytes and Rows 0, 40, 90, the gaps are 3900 and
    // 4900: rows 0 and 40 share a read of 4100 bytes, row 90 gets its own.
    while (last + 1 < Rows.size() &&
           starts[size_t(Rows[last + 1])] - starts[size_t(Rows[last]) + 1] <= kJoinGap)
      ++last;
    const qint64 from = starts[size_t(Rows[i])], to = starts[size_t(Rows[last]) + 1];
    const QByteArrayView bytes = Source.Read(rowsAt + from, to - from);
    for (size_t k = i; k <= last; ++k) {
      const qint64 end = starts[size_t(Rows[k]) + 1] - from;
      // The offsets are made relative to from, since the bytes read begin at the first row of the
      // group.
      if (DecodePackBitsSamples(bytes, starts[size_t(Rows[k])] - from, end, Columns.data(), int(n),
                                Out.data() + k * n) > end)
        ThrowBeyondEnd();
    }
    i = last + 1;
  }
  return true;
}

// Finds the columns from the first to the last non-zero byte within [X0, X1); zeros between them
// stay inside the span. The row 0 0 7 0 3 0 gives First 2 and End 5, and a row of zeros gives a
// default TRowSpan.
TRowSpan TPlaneRows::Span(int Y, int X0, int X1) const {
  // Bytes[0] is column From. Scanning inwards from both ends stops at the outermost non-zero
  // bytes, and min and max merge the result with earlier packets.
  auto within = [&](const std::uint8_t* Bytes, int From, int To, int& First, int& End) {
    for (int x = From; x < To; ++x)
      if (Bytes[x - From]) {
        First = std::min(First, x);
        break;
      }
    for (int x = To; x > From; --x)
      if (Bytes[x - 1 - From]) {
        End = std::max(End, x);
        break;
      }
  };
  // Starts inverted, so that first < end holds only once a non-zero byte has been found.
  int first = X1, end = X0;
  if (FKind != TKind::PackBits) {
    const std::uint8_t* row = FKind == TKind::Constant ? FSamples : FSamples + size_t(Y) * size_t(FWidth);
    within(row + X0, X0, X1, first, end);
    return first < end ? TRowSpan{first, end} : TRowSpan{};
  }
  const qsizetype rowEnd = FStarts[size_t(Y) + 1];
  const qsizetype pos = WalkPackBitsRow(
      reinterpret_cast<const std::uint8_t*>(FData.constData()), FData.size(), FStarts[size_t(Y)], rowEnd,
      [&](qint64 Column, qint64 Count, const std::uint8_t* Bytes) {
        const int a = int(std::max<qint64>(Column, X0)), b = int(std::min<qint64>(Column + Count, X1));
        if (a < b) within(Bytes + (a - Column), a, b, first, end);
      },
      [&](qint64 Column, qint64 Count, std::uint8_t Value) {
        const int a = int(std::max<qint64>(Column, X0)), b = int(std::min<qint64>(Column + Count, X1));
        // A run has one value, so it widens the span by its whole clipped length or, when zero,
        // not at all; nothing needs unpacking.
        if (a < b && Value) {
          first = std::min(first, a);
          end = std::max(end, b);
        }
      },
      [&](qint64 Column) { return Column >= X1; });
  if (FCountsExact && pos > rowEnd) ThrowBeyondEnd();
  return first < end ? TRowSpan{first, end} : TRowSpan{};
}

namespace {

const TPsdFileColorType kDrawnTypes[4] = {TPsdFileColorType::ctR, TPsdFileColorType::ctG,
                                          TPsdFileColorType::ctB, TPsdFileColorType::ctAlpha};

}  // namespace

// Has to count the same channels ReadLayerRows reads, repeated ones included, because
// PrepareLayers places the layers in the shared block by these sums. Too small a sum would let one
// layer's data run into the next one's.
qint64 LayerRowsBytes(const TPsdFileLayer& Layer) {
  qint64 bytes = 0;
  for (const TPsdFileChannel* channel : Layer.Channels())
    if (std::find(kDrawnTypes, kDrawnTypes + 4, channel->ColorType()) != kDrawnTypes + 4)
      bytes += std::max<qint64>(channel->FImageLength, 0);
  return bytes;
}

// Buffer needs room for LayerRowsBytes(Layer) bytes and Block is what keeps it alive. The result
// may also point at samples held by the layer itself, so it must be dropped when those are
// released, as DropPixels does.
TLayerRows ReadLayerRows(TPsdFileLayer& Layer, TFileRangeReader& Source, char* Buffer,
                         std::shared_ptr<const void> Block) {
  TLayerRows rows;
  // Without an owner nothing would keep the buffer alive for the rows, so each channel gets its
  // own copy instead.
  if (!Block) Buffer = nullptr;
  const TPsdFileChannels& channels = Layer.Channels();
  const int width = channels.Width(), height = channels.Height();
  const TPsdFileColorType types[4] = {TPsdFileColorType::ctR, TPsdFileColorType::ctG, TPsdFileColorType::ctB,
                                      TPsdFileColorType::ctAlpha};
  TPlaneRows* targets[4] = {&rows.R, &rows.G, &rows.B, &rows.A};
  // A layer that is already decoded has its samples at hand, so its channels are not read again.
  bool whole = Layer.ImageLoaded() || Layer.FMergedChannels > 0;
  bool set[4] = {false, false, false, false};
  for (int i = 0; i < channels.Count() && !whole; ++i) {
    const TPsdFileChannel* channel = channels[i];
    const int k = int(std::find(types, types + 4, channel->ColorType()) - types);
    // Masks and channels of unknown role are never drawn (nor read).
    if (k == 4) continue;
    // Only the first channel of a type, and only at the layer's size, is drawn. Others still go
    // through SetChannel into unused, so damaged data in them raises the same error.
    const bool drawn =
        channels.IndexOfColorType(types[k]) == i && channel->Width() == width && channel->Height() == height;
    TPlaneRows unused;
    try {
      QByteArray data;
      if (Buffer) {
        Source.ReadInto(channel->FImageAdr, channel->FImageLength, Buffer);
        // fromRawData does not copy: the array points into the shared block, which is why
        // rows.Block must hold it.
        data = QByteArray::fromRawData(Buffer, qsizetype(channel->FImageLength));
        Buffer += channel->FImageLength;
      } else {
        data = Source.ReadCopy(channel->FImageAdr, channel->FImageLength);
      }
      whole =
          !(drawn ? *targets[k] : unused).SetChannel(std::move(data), channel->Width(), channel->Height());
    } catch (const EFileError&) {
      // Passed on unchanged, so that a failure of the file itself is not reported as damaged
      // channel data.
      throw;
    } catch (const Exception& e) {
      throw EPsdError(Layer.ChannelErrorText(i, e.Message()));
    }
    set[k] = drawn;
  }
  if (Buffer && !whole) rows.Block = std::move(Block);
  if (whole) {
    Layer.LoadFromBitmap(Source);
    // Planes set before the fallback are replaced too, so all four come from the same decode.
    set[0] = set[1] = set[2] = set[3] = false;
  }
  // The rest as LayerPlanes has them: decoded samples, or stand-in rows.
  const TLayerPlanes planes = LayerPlanes(Layer);
  const std::uint8_t* data[4] = {planes.R, planes.G, planes.B, planes.A};
  const qsizetype strides[4] = {planes.StrideR, planes.StrideG, planes.StrideB, planes.StrideA};
  for (int k = 0; k < 4; ++k) {
    if (set[k]) continue;
    // A stride of 0 means that one row stands for every Y.
    if (strides[k] == 0)
      targets[k]->SetConstant(data[k]);
    else
      targets[k]->SetSamples(data[k], planes.Width);
  }
  return rows;
}
