// Feeds arbitrary bytes to the wave-length parser and to the check for
// unfinished waves, RIFF and RF64 alike (the seed corpus holds an RF64 file
// whose "ds64" table sizes a chunk). Properties: no crash, no hang, no large
// allocation, whatever sizes the chunks, the "ds64" chunk or its table
// claim; the length is always finite and never negative, and never more
// than the bytes could play (one byte a frame at one frame a second); only
// a file of fewer than 12 bytes (no whole header) can look unfinished.
#include <QBuffer>
#include <cmath>
#include <cstdlib>

#include "persistence/soundduration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const double seconds = GetWaveDuration(buffer);
  if (!std::isfinite(seconds) || seconds < 0 || seconds > double(Size)) std::abort();
  buffer.seek(0);
  if (IsWaveUnfinished(buffer) && Size >= 12) std::abort();
  return 0;
}
