// Feeds arbitrary bytes to the foreign-text decoder and to the stored-file
// decoder. Properties: no crash; the UTF-8 check agrees with Qt's own decoder
// on what is valid UTF-8; a stored file reads as UTF-8 only when it is valid
// UTF-8 after its mark, and always when it is and has the UTF-8 mark or a
// multi-byte sequence that is not two half-width katakana; one with a mark
// is never taken for code page 932; one with a UTF-16 mark reads as UTF-16
// only when its text encodes back to the very same bytes; the first bad
// byte lies inside the input; and the decoder refuses exactly the files
// classified as damaged.
#include <QStringDecoder>
#include <QStringEncoder>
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

  const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
  const bool marked = bytes.startsWith("\xEF\xBB\xBF");
  const QByteArrayView body = bytes.sliced(marked ? 3 : 0);
  const bool bodyValid = IsValidUTF8(body, high);
  bool onlyKatakanaPairs = high;
  for (qsizetype i = 0; i < body.size(); ++i)
    if (quint8(body[i]) >= 0x80 && (quint8(body[i]) < 0xA1 || quint8(body[i]) > 0xDF))
      onlyKatakanaPairs = false;
  qsizetype bad = -1;
  const TStoredEncoding encoding = ClassifyStoredText(bytes, &bad);
  if (utf16) {
    if (encoding != TStoredEncoding::Utf16LE && encoding != TStoredEncoding::Utf16BE &&
        encoding != TStoredEncoding::Damaged)
      std::abort();
  } else {
    if (encoding == TStoredEncoding::Utf8 && !bodyValid) std::abort();
    if (bodyValid && (marked || !onlyKatakanaPairs) && encoding != TStoredEncoding::Utf8) std::abort();
    if (marked && encoding == TStoredEncoding::Ansi) std::abort();
  }
  if (encoding == TStoredEncoding::Damaged && (bad < (marked ? 3 : utf16 ? 2 : 0) || bad >= bytes.size()))
    std::abort();
  if (encoding == TStoredEncoding::Utf16LE || encoding == TStoredEncoding::Utf16BE) {
    const bool bigEndian = encoding == TStoredEncoding::Utf16BE;
    const QString text = DecodeStoredText(bytes, QStringLiteral("fuzz.ini"));
    QStringEncoder back(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE);
    if (QByteArray(back.encode(text)) != bytes.sliced(2)) std::abort();
  }
  bool refused = false;
  try {
    (void)DecodeStoredText(bytes, QStringLiteral("fuzz.ini"));
  } catch (const EEncodingError&) {
    refused = true;
  }
  if (refused != (encoding == TStoredEncoding::Damaged)) std::abort();
  return 0;
}
