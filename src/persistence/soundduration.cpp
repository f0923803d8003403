#include "persistence/soundduration.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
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
  bool Riff = false;  // "RIFF" and "WAVE" where they belong
  TWaveFormat Format;
  bool HaveFormat = false, HaveData = false;
  quint64 DataClaimed = 0;  // the size the "data" chunk states
  qint64 DataPresent = 0;   // the bytes of it the file holds
};

TWaveWalk WalkWave(QIODevice& Device) {
  TWaveWalk walk;
  char header[12];
  if (!ReadExactly(Device, header, 12) || memcmp(header, "RIFF", 4) != 0 ||
      memcmp(header + 8, "WAVE", 4) != 0)
    return walk;
  walk.Riff = true;
  const qint64 fileSize = Device.size();
  while (!(walk.HaveFormat && walk.HaveData)) {
    if (Device.pos() + 8 > fileSize) break;
    char chunk[8];
    if (!ReadExactly(Device, chunk, 8)) break;
    const quint32 size = qFromLittleEndian<quint32>(chunk + 4);
    if (memcmp(chunk, "fmt ", 4) == 0) {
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
      if (memcmp(chunk, "data", 4) == 0) {
        walk.DataClaimed = size;
        walk.DataPresent = qBound(qint64(0), fileSize - Device.pos(), qint64(size));
        walk.HaveData = true;
      }
      // Chunks of odd size are followed by a pad byte that their size leaves out.
      if (!Skip(Device, qint64(size) + (size & 1))) break;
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
  const qint64 start = Device.pos();
  const qint64 size = Device.size() - start;
  if (size <= 0) return true;
  if (size < 12) {
    // The first bytes of a RIFF header and no more.
    const QByteArray head = Device.read(qMin<qint64>(size, 4));
    return QByteArrayLiteral("RIFF").startsWith(head);
  }
  // A header without a "data" chunk is taken as it is (its length is
  // unknown): writers put the whole header down at once.
  const TWaveWalk walk = WalkWave(Device);
  if (!walk.Riff || !walk.HaveData) return false;
  return walk.DataPresent == 0 || walk.DataClaimed > quint64(walk.DataPresent);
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
