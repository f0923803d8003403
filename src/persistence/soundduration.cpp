#include "persistence/soundduration.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QtEndian>
#include <cstring>

namespace {

struct TWaveFormat {
  quint16 FormatTag = 0;
  quint16 Channels = 0;
  quint32 SamplesPerSec = 0;
  quint16 BitsPerSample = 0;
  // The sample format an extensible "fmt " names in its GUID's first four
  // bytes; 0 when the GUID is not one of the plain wave formats.
  quint32 SubFormat = 0;
};

constexpr quint16 kWaveFormatPcm = 1;
constexpr quint16 kWaveFormatIeeeFloat = 3;
constexpr quint16 kWaveFormatExtensible = 0xFFFE;
// An extensible "fmt " is the 16 bytes of every format, a 2-byte extension
// size (22), valid bits, channel mask and the sub-format GUID.
constexpr int kExtensibleFmtSize = 40;
constexpr int kSubFormatOffset = 24;
// The GUID of every sub-format that is a plain wave format tag, after its
// first four bytes (which hold the tag).
constexpr char kWaveGuidTail[12] = {0x00, 0x00,       0x10, 0x00, char(0x80), 0x00,
                                    0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};

// Formats whose frames are whole samples of BitsPerSample bits each, so that
// the data length gives the frame count: PCM and floating point, plain or
// as the sub-format of an extensible header (which sox and voice programs
// write for more than 16 bits or more than two channels).
bool FrameSizeKnown(const TWaveFormat& Format) {
  const quint32 tag = Format.FormatTag == kWaveFormatExtensible ? Format.SubFormat : Format.FormatTag;
  return tag == kWaveFormatPcm || tag == kWaveFormatIeeeFloat;
}

bool ReadExactly(QIODevice& Device, char* Buffer, qint64 Count) {
  return Device.read(Buffer, Count) == Count;
}

// Seeks past Count bytes; false when that leaves the file, which ends the walk
// (a chunk may claim more than the file holds).
bool Skip(QIODevice& Device, qint64 Count) {
  const qint64 target = Device.pos() + Count;
  return target <= Device.size() && Device.seek(target);
}

// What the walk over a wave file's chunks found.
struct TWaveWalk {
  TWaveFormat Format;
  bool HaveFormat = false, HaveData = false;
  quint64 DataClaimed = 0;  // the size the "data" chunk states
  qint64 DataPresent = 0;   // the bytes of it the file holds
};

// An RF64 file (what writers turn a wave into past 4 GB) keeps its 32-bit
// sizes at 0xFFFFFFFF and states the true ones in a "ds64" chunk: the data
// size, and a table of any other chunk too large for 32 bits.
constexpr quint32 kRf64SizeInDs64 = 0xFFFFFFFF;
// "ds64": RIFF size, data size and sample count (64 bits each), then the
// number of table entries (32 bits); each entry a chunk identifier and its
// 64-bit size.
constexpr int kDs64FixedSize = 28;
constexpr int kDs64EntrySize = 12;

struct TDs64 {
  bool Present = false;
  quint64 DataSize = 0;
  QList<QPair<QByteArray, quint64>> Table;
};

// Reads a "ds64" chunk of Size bytes at the current position. A chunk too
// short for its fields is passed over: the sizes stay unknown.
bool ReadDs64(QIODevice& Device, quint32 Size, TDs64& Ds64) {
  if (Size < quint32(kDs64FixedSize)) return Skip(Device, qint64(Size) + (Size & 1));
  char fixed[kDs64FixedSize];
  if (!ReadExactly(Device, fixed, kDs64FixedSize)) return false;
  Ds64.Present = true;
  Ds64.DataSize = qFromLittleEndian<quint64>(fixed + 8);
  // The table's stated length is believed only as far as the chunk holds
  // entries, so a damaged count cannot make the walk read on.
  const quint32 stated = qFromLittleEndian<quint32>(fixed + 24);
  const quint32 held = (Size - kDs64FixedSize) / kDs64EntrySize;
  for (quint32 i = 0; i < qMin(stated, held); ++i) {
    char entry[kDs64EntrySize];
    if (!ReadExactly(Device, entry, kDs64EntrySize)) return false;
    Ds64.Table.append({QByteArray(entry, 4), qFromLittleEndian<quint64>(entry + 4)});
  }
  const qint64 rest = qint64(Size) - kDs64FixedSize - qint64(qMin(stated, held)) * kDs64EntrySize;
  return Skip(Device, rest + (Size & 1));
}

// The size of a chunk of an RF64 file whose 32-bit size says "see ds64";
// the placeholder itself when the ds64 chunk does not name it.
quint64 Rf64ChunkSize(const TDs64& Ds64, const char* Id) {
  if (memcmp(Id, "data", 4) == 0) return Ds64.DataSize;
  for (const auto& entry : Ds64.Table)
    if (memcmp(entry.first.constData(), Id, 4) == 0) return entry.second;
  return kRf64SizeInDs64;
}

TWaveWalk WalkWave(QIODevice& Device) {
  TWaveWalk walk;
  char header[12];
  if (!ReadExactly(Device, header, 12) || memcmp(header + 8, "WAVE", 4) != 0) return walk;
  const bool rf64 = memcmp(header, "RF64", 4) == 0;
  if (!rf64 && memcmp(header, "RIFF", 4) != 0) return walk;
  TDs64 ds64;
  const qint64 fileSize = Device.size();
  while (!(walk.HaveFormat && walk.HaveData)) {
    if (Device.pos() + 8 > fileSize) break;
    char chunk[8];
    if (!ReadExactly(Device, chunk, 8)) break;
    const quint32 size = qFromLittleEndian<quint32>(chunk + 4);
    if (rf64 && !ds64.Present && memcmp(chunk, "ds64", 4) == 0) {
      if (!ReadDs64(Device, size, ds64)) break;
    } else if (memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        walk.HaveFormat = false;
        return walk;
      }
      char fmt[kExtensibleFmtSize];
      const int head = size >= quint32(kExtensibleFmtSize) ? kExtensibleFmtSize : 16;
      if (!ReadExactly(Device, fmt, head)) {
        walk.HaveFormat = false;
        break;
      }
      TWaveFormat& format = walk.Format;
      format = TWaveFormat();
      format.FormatTag = qFromLittleEndian<quint16>(fmt);
      format.Channels = qFromLittleEndian<quint16>(fmt + 2);
      format.SamplesPerSec = qFromLittleEndian<quint32>(fmt + 4);
      format.BitsPerSample = qFromLittleEndian<quint16>(fmt + 14);
      if (head == kExtensibleFmtSize &&
          memcmp(fmt + kSubFormatOffset + 4, kWaveGuidTail, sizeof kWaveGuidTail) == 0)
        format.SubFormat = qFromLittleEndian<quint32>(fmt + kSubFormatOffset);
      walk.HaveFormat = true;
      if (!Skip(Device, qint64(size) - head + (size & 1))) break;
    } else {
      const quint64 length =
          rf64 && ds64.Present && size == kRf64SizeInDs64 ? Rf64ChunkSize(ds64, chunk) : quint64(size);
      if (memcmp(chunk, "data", 4) == 0) {
        walk.DataClaimed = length;
        const qint64 remaining = qMax(qint64(0), fileSize - Device.pos());
        walk.DataPresent = length < quint64(remaining) ? qint64(length) : remaining;
        walk.HaveData = true;
      }
      // Chunks of odd size are followed by a pad byte that their size leaves
      // out. A size beyond the file ends the walk.
      if (length > quint64(fileSize)) break;
      if (!Skip(Device, qint64(length) + qint64(length & 1))) break;
    }
  }
  return walk;
}

double WaveDuration(QIODevice& Device) {
  const TWaveWalk walk = WalkWave(Device);
  const TWaveFormat& format = walk.Format;
  if (!walk.HaveFormat || !walk.HaveData || !FrameSizeKnown(format) || format.Channels == 0 ||
      format.BitsPerSample == 0 || format.SamplesPerSec == 0)
    return 0;
  const unsigned bytesPerFrame = unsigned(format.Channels) * format.BitsPerSample / 8;
  if (bytesPerFrame == 0) return 0;
  // Only the samples that are there play: a size stated ahead of the
  // writing, or the placeholder a streaming writer leaves, would otherwise
  // make hours of a second.
  return double(walk.DataPresent) / bytesPerFrame / format.SamplesPerSec;
}

bool WaveUnfinished(QIODevice& Device) {
  const qint64 size = Device.size() - Device.pos();
  if (size <= 0) return true;
  if (size >= 12) return false;
  // The first bytes of a RIFF or RF64 header and no more.
  const QByteArray head = Device.read(qMin<qint64>(size, 4));
  return QByteArrayLiteral("RIFF").startsWith(head) || QByteArrayLiteral("RF64").startsWith(head);
}

}  // namespace

double GetWaveDuration(QIODevice& Device) {
  try {
    return WaveDuration(Device);
  } catch (...) {
    return 0;
  }
}

double GetWaveDuration(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return GetWaveDuration(file);
}

bool IsWaveUnfinished(QIODevice& Device) {
  try {
    return WaveUnfinished(Device);
  } catch (...) {
    return false;
  }
}

bool IsWaveUnfinished(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return IsWaveUnfinished(file);
}

int GetMediaDuration(const QString& FileName) {
  try {
    const QFileInfo info(FileName);
    if (!info.exists() || info.isDir()) return 0;
    const QByteArray encoded = QFile::encodeName(FileName);
    TagLib::FileRef file(encoded.constData(), true, TagLib::AudioProperties::Average);
    if (file.isNull() || !file.audioProperties()) return 0;
    const int ms = file.audioProperties()->lengthInMilliseconds();
    if (ms <= 0) return 0;
    int seconds = ms / 1000;
    const int rest = ms % 1000;
    if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
    return seconds;
  } catch (...) {
    return 0;
  }
}

double GetSoundDuration(const QString& FileName) {
  if (!QFileInfo::exists(FileName)) return 0;
  const QString name = QFileInfo(FileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0 && QStringView(name).sliced(dot).compare(QLatin1String(".wav"), Qt::CaseInsensitive) == 0)
    return GetWaveDuration(FileName);
  return GetMediaDuration(FileName);
}
