// Feeds arbitrary bytes to the wave-length parser. Properties: no crash, no
// hang, no large allocation, and the length is always finite and never negative.
#include <QBuffer>
#include <cmath>
#include <cstdlib>

#include "persistence/soundduration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const double seconds = GetWaveDuration(buffer);
  if (!std::isfinite(seconds) || seconds < 0) std::abort();
  return 0;
}
