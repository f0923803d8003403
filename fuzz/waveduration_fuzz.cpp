// Feeds arbitrary bytes to the wave-length parser and to the check for
// unfinished waves. Properties: no crash, no hang, no large allocation; the
// length is always finite and never negative, and never more than the bytes
// could play (one byte a frame at one frame a second), whatever size the
// chunks claim.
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
  (void)IsWaveUnfinished(buffer);
  return 0;
}
