#include "chara/psd/psdchanneldata.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "chara/psd/filestreambuf.h"
#include "chara/psd/psderror.h"

namespace {

[[noreturn]] void ThrowBeyondEnd() {
  throw EReadError(
      QStringLiteral("データが途中で終わっています。ファイルが壊れているか、書き込みの途中です"));
}

// PackBits turns two bytes into at most 128 samples and deflate a byte into
// at most 1032; a claim beyond that is a damaged or hostile file, refused
// before the samples are allocated.
constexpr qint64 kPackBitsRatio = 64;
constexpr qint64 kDeflateRatio = 1032;
constexpr qint64 kSlack = 65536;

void CheckClaim(qint64 Samples, qint64 DataBytes, qint64 Ratio) {
  if (Samples > DataBytes * Ratio + kSlack)
    throw EPsdError(QStringLiteral("壊れた PSD です：%1 画素のチャンネルに %2 バイトのデータしかありません")
                        .arg(Samples)
                        .arg(DataBytes));
}

// The 16-bit row byte counts at the start of PackBits data (Body, checked to
// hold them).
std::vector<std::uint16_t> RowCounts(QByteArrayView Body, int Rows) {
  std::vector<std::uint16_t> counts(static_cast<size_t>(Rows));
  const auto* data = reinterpret_cast<const std::uint8_t*>(Body.data());
  for (int y = 0; y < Rows; ++y) counts[size_t(y)] = std::uint16_t((data[2 * y] << 8) | data[2 * y + 1]);
  return counts;
}

// Inflates into Out; returns the bytes written (fewer when the data ends).
qint64 Inflate(QByteArrayView Data, std::uint8_t* Out, qint64 OutSize) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK)
    throw EPsdError(QStringLiteral("壊れた PSD です：ZIP 圧縮のチャンネルを展開できません"));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  stream.next_out = Out;
  qint64 inLeft = Data.size();
  qint64 outLeft = OutSize;
  int result = Z_OK;
  // avail_in and avail_out are 32-bit: feed large channels in slices.
  while (result == Z_OK && (outLeft > 0 || stream.avail_out > 0)) {
    if (stream.avail_in == 0 && inLeft > 0) {
      stream.avail_in = uInt(std::min<qint64>(inLeft, 1 << 30));
      inLeft -= stream.avail_in;
    }
    if (stream.avail_out == 0) {
      stream.avail_out = uInt(std::min<qint64>(outLeft, 1 << 30));
      outLeft -= stream.avail_out;
    }
    result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_BUF_ERROR && stream.avail_in == 0 && inLeft == 0)
      break;  // the data ends early: the rest stays zero
  }
  inflateEnd(&stream);
  if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
    throw EPsdError(QStringLiteral("壊れた PSD です：ZIP 圧縮のチャンネルを展開できません（%1）")
                        .arg(QString::fromLatin1(stream.msg ? stream.msg : "zlib error")));
  return qint64(stream.total_out);
}

}  // namespace

void ThrowPackBitsBeyondEnd() { ThrowBeyondEnd(); }

qsizetype DecodePackBitsRows(QByteArrayView Data, const std::uint16_t* RowCounts, int Width, int Height,
                             std::uint8_t* Out) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(Data.data());
  qsizetype pos = 0;
  for (int y = 0; y < Height; ++y) {
    std::uint8_t* row = Out + size_t(y) * size_t(Width);
    qint64 written = 0;
    pos = WalkPackBitsRow(
        data, Data.size(), pos, pos + RowCounts[y],
        [&](qint64 Column, qint64 Count, const std::uint8_t* Bytes) {
          if (Column < Width)
            std::memcpy(row + Column, Bytes, size_t(std::min<qint64>(Count, Width - Column)));
          written = Column + Count;
        },
        [&](qint64 Column, qint64 Count, std::uint8_t Value) {
          if (Column < Width)
            std::memset(row + Column, Value, size_t(std::min<qint64>(Count, Width - Column)));
          written = Column + Count;
        },
        [](qint64) { return false; });
    if (written < Width) std::memset(row + written, 0, size_t(Width - written));
  }
  return pos;
}

void DecodeChannelData(QByteArrayView Data, int Width, int Height, TChannelImage& Out) {
  Out.clear();
  if (Width < 0 || Height < 0)
    throw EPsdError(QStringLiteral("壊れた PSD です：大きさが負のチャンネルがあります"));
  const qint64 samples = qint64(Width) * Height;
  if (Data.size() < 2) {
    if (samples == 0 && Data.isEmpty()) return;
    ThrowBeyondEnd();
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(Data.data());
  const int compression = (bytes[0] << 8) | bytes[1];
  const QByteArrayView body = Data.sliced(2);
  switch (TPsdCompression(compression)) {
    case TPsdCompression::Raw:
      if (samples > body.size()) ThrowBeyondEnd();
      Out.assign(bytes + 2, bytes + 2 + samples);
      return;
    case TPsdCompression::PackBits: {
      const qint64 countBytes = qint64(Height) * 2;
      if (countBytes > body.size()) ThrowBeyondEnd();
      CheckClaim(samples, body.size(), kPackBitsRatio);
      const std::vector<std::uint16_t> counts = RowCounts(body, Height);
      Out.resize(size_t(samples));
      DecodePackBitsRows(body.sliced(countBytes), counts.data(), Width, Height, Out.data());
      return;
    }
    case TPsdCompression::Zip:
    case TPsdCompression::ZipPrediction:
      CheckClaim(samples, body.size(), kDeflateRatio);
      Out.resize(size_t(samples));
      if (samples == 0) return;
      if (const qint64 written = Inflate(body, Out.data(), samples); written < samples)
        std::memset(Out.data() + written, 0, size_t(samples - written));
      if (TPsdCompression(compression) == TPsdCompression::ZipPrediction) {
        // Each sample was stored as its difference to the one on its left.
        for (int y = 0; y < Height; ++y) {
          std::uint8_t* row = Out.data() + size_t(y) * size_t(Width);
          for (int x = 1; x < Width; ++x) row[x] = std::uint8_t(row[x] + row[x - 1]);
        }
      }
      return;
  }
  // Another compression: the channel stays blank (no samples means zeros).
}

void DecodeMergedImage(QByteArrayView Data, int Width, int Height, int Channels, int Planes,
                       TChannelImage& Out) {
  Out.clear();
  if (Width < 0 || Height < 0 || Planes > Channels)
    throw EPsdError(QStringLiteral("壊れた PSD です：大きさが負のチャンネルがあります"));
  if (Data.size() < 2) ThrowBeyondEnd();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(Data.data());
  // Raw and ZIP data hold the planes in order: the first ones are a channel
  // that many times as tall.
  if (TPsdCompression((bytes[0] << 8) | bytes[1]) != TPsdCompression::PackBits) {
    DecodeChannelData(Data, Width, Height * Planes, Out);
    return;
  }
  const QByteArrayView body = Data.sliced(2);
  const qint64 countBytes = qint64(Height) * Channels * 2;
  if (countBytes > body.size()) ThrowBeyondEnd();
  const qint64 samples = qint64(Width) * Height * Planes;
  CheckClaim(samples, body.size(), kPackBitsRatio);
  const int rows = Height * Planes;
  const std::vector<std::uint16_t> counts = RowCounts(body, rows);
  Out.resize(size_t(samples));
  DecodePackBitsRows(body.sliced(countBytes), counts.data(), Width, rows, Out.data());
}

bool DecodeChannelRows(QByteArrayView Data, int Width, int Height, const std::vector<int>& Rows,
                       std::vector<std::uint8_t>& Out) {
  if (Width < 0 || Height < 0)
    throw EPsdError(QStringLiteral("壊れた PSD です：大きさが負のチャンネルがあります"));
  if (Data.size() < 2) ThrowBeyondEnd();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(Data.data());
  const int compression = (bytes[0] << 8) | bytes[1];
  const QByteArrayView body = Data.sliced(2);
  if (compression != int(TPsdCompression::Raw) && compression != int(TPsdCompression::PackBits)) return false;
  Out.resize(Rows.size() * size_t(Width));
  if (Rows.empty()) return true;
  if (Rows.front() < 0 || Rows.back() >= Height)
    throw EPsdError(QStringLiteral("壊れた PSD です：%2 行のチャンネルに %1 行目があります")
                        .arg(Rows.back())
                        .arg(Height));
  if (compression == int(TPsdCompression::Raw)) {
    if (qint64(Width) * Height > body.size()) ThrowBeyondEnd();
    for (size_t i = 0; i < Rows.size(); ++i)
      std::memcpy(Out.data() + i * size_t(Width), body.data() + qsizetype(Rows[i]) * Width, size_t(Width));
    return true;
  }
  const qint64 countBytes = qint64(Height) * 2;
  if (countBytes > body.size()) ThrowBeyondEnd();
  const auto* counts = reinterpret_cast<const std::uint8_t*>(body.data());
  const QByteArrayView packed = body.sliced(countBytes);
  const auto* data = reinterpret_cast<const std::uint8_t*>(packed.data());
  const qsizetype size = packed.size();
  // Rows follow each other as DecodePackBitsRows reads them (a run may cross
  // a row's count), so the rows before a wanted one are walked packet by
  // packet without writing anything.
  qsizetype pos = 0;
  size_t next = 0;
  std::vector<std::uint8_t> row(static_cast<size_t>(Width));
  for (int y = 0; y <= Rows.back(); ++y) {
    const bool wanted = Rows[next] == y;
    const qsizetype rowEnd = pos + ((counts[2 * y] << 8) | counts[2 * y + 1]);
    if (wanted) {
      const std::uint16_t count = std::uint16_t(rowEnd - pos);
      pos += DecodePackBitsRows(packed.sliced(pos), &count, Width, 1, row.data());
      while (next < Rows.size() && Rows[next] == y)
        std::memcpy(Out.data() + (next++) * size_t(Width), row.data(), size_t(Width));
      continue;
    }
    pos = SkipPackBitsRow(data, size, pos, rowEnd);
  }
  return true;
}

qsizetype SkipPackBitsRow(const std::uint8_t* Data, qsizetype Size, qsizetype Pos, qsizetype RowEnd) {
  return WalkPackBitsRow(
      Data, Size, Pos, RowEnd, [](qint64, qint64, const std::uint8_t*) {},
      [](qint64, qint64, std::uint8_t) {}, [](qint64) { return false; });
}

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Blocks from half a huge page up are worth one: a smaller one would waste
// most of it.
constexpr std::size_t kHugeFrom = kHugePage / 2;

}  // namespace

void* AllocateSampleBlock(std::size_t Bytes) {
  if (Bytes < kHugeFrom) return ::operator new(Bytes);
  const std::size_t rounded = (Bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = ::operator new(rounded, std::align_val_t(kHugePage));
#if defined(MADV_HUGEPAGE)
  // Only advice: where the kernel has no huge pages the block works as well.
  madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void FreeSampleBlock(void* Block, std::size_t Bytes) noexcept {
  if (Bytes < kHugeFrom) {
    ::operator delete(Block);
    return;
  }
  ::operator delete(Block, std::align_val_t(kHugePage));
}
