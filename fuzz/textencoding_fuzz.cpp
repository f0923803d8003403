// Feeds arbitrary bytes to the foreign-text decoder and to the stored-file
// decoder. Properties: no crash; the UTF-8 check agrees with Qt's own decoder
// on what is valid UTF-8; a stored file reads as UTF-8 exactly when it is
// valid UTF-8 after its mark, one with a mark is never taken for code page
// 932, the first bad byte lies inside the input, and the decoder refuses
// exactly the files classified as damaged.
#include <QStringDecoder>
#include <cstdlib>

#include "persistence/exception.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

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

  const bool marked = bytes.startsWith("\xEF\xBB\xBF");
  const bool bodyValid = IsValidUTF8(bytes.sliced(marked ? 3 : 0), high);
  qsizetype bad = -1;
  const TStoredEncoding encoding = ClassifyStoredText(bytes, &bad);
  if ((encoding == TStoredEncoding::Utf8) != bodyValid) std::abort();
  if (marked && encoding == TStoredEncoding::Ansi) std::abort();
  if (encoding != TStoredEncoding::Utf8 && (bad < (marked ? 3 : 0) || bad >= bytes.size())) std::abort();
  bool refused = false;
  try {
    (void)DecodeStoredText(bytes, QStringLiteral("fuzz.ini"));
  } catch (const EEncodingError&) {
    refused = true;
  }
  if (refused != (encoding == TStoredEncoding::Damaged)) std::abort();
  return 0;
}
