// Feeds arbitrary bytes to the foreign-text decoder. Properties: no crash, and
// the UTF-8 check agrees with Qt's own decoder on what is valid UTF-8.
#include <QStringDecoder>
#include <cstdlib>

#include "persistence/textencoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  (void)DecodeTextDetectEncoding(bytes);
  bool high = false;
  const bool valid = IsValidUTF8(bytes, high);
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  const QString decoded = utf8.decode(bytes);
  (void)decoded;
  if (valid == utf8.hasError()) std::abort();
  return 0;
}
