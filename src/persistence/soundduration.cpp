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
};

constexpr quint16 kWaveFormatPcm = 1;

bool ReadExactly(QIODevice& Device, char* Buffer, qint64 Count) {
  return Device.read(Buffer, Count) == Count;
}

// Seeks past Count bytes; false when that leaves the file, which ends the walk
// (a chunk may claim more than the file holds).
bool Skip(QIODevice& Device, qint64 Count) {
  const qint64 target = Device.pos() + Count;
  return target <= Device.size() && Device.seek(target);
}

double WaveDuration(QIODevice& Device) {
  char header[12];
  if (!ReadExactly(Device, header, 12) || memcmp(header, "RIFF", 4) != 0 ||
      memcmp(header + 8, "WAVE", 4) != 0)
    return 0;
  const qint64 fileSize = Device.size();
  TWaveFormat format;
  quint64 dataLength = 0;
  bool haveFormat = false, haveData = false;
  while (!(haveFormat && haveData)) {
    if (Device.pos() + 8 > fileSize) break;
    char chunk[8];
    if (!ReadExactly(Device, chunk, 8)) break;
    const quint32 size = qFromLittleEndian<quint32>(chunk + 4);
    if (memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return 0;
      char fmt[16];
      if (!ReadExactly(Device, fmt, 16)) return 0;
      format.FormatTag = qFromLittleEndian<quint16>(fmt);
      format.Channels = qFromLittleEndian<quint16>(fmt + 2);
      format.SamplesPerSec = qFromLittleEndian<quint32>(fmt + 4);
      format.BitsPerSample = qFromLittleEndian<quint16>(fmt + 14);
      haveFormat = true;
      if (!Skip(Device, qint64(size) - 16 + (size & 1))) break;
    } else {
      if (memcmp(chunk, "data", 4) == 0) {
        dataLength = size;
        haveData = true;
      }
      // Chunks of odd size are followed by a pad byte that their size leaves out.
      if (!Skip(Device, qint64(size) + (size & 1))) break;
    }
  }
  if (!haveFormat || !haveData || format.FormatTag != kWaveFormatPcm || format.Channels == 0 ||
      format.BitsPerSample == 0 || format.SamplesPerSec == 0)
    return 0;
  const unsigned bytesPerFrame = unsigned(format.Channels) * format.BitsPerSample / 8;
  if (bytesPerFrame == 0) return 0;
  return double(dataLength) / bytesPerFrame / format.SamplesPerSec;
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
