#include "persistence/textencoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char* kAnsiCodec = "windows-31j";

bool InRange(quint8 Byte, quint8 Low, quint8 High) { return Byte >= Low && Byte <= High; }

}  // namespace

bool IsValidUTF8(QByteArrayView Bytes, bool& HasHighByte, qsizetype* ErrorOffset) {
  HasHighByte = false;
  const qsizetype length = Bytes.size();
  qsizetype i = 0;
  auto fail = [&](qsizetype At) {
    if (ErrorOffset) *ErrorOffset = At;
    return false;
  };
  while (i < length) {
    const auto lead = static_cast<quint8>(Bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int count;
    if (InRange(lead, 0xC2, 0xDF))
      count = 1;
    else if (InRange(lead, 0xE0, 0xEF))
      count = 2;
    else if (InRange(lead, 0xF0, 0xF4))
      count = 3;
    else
      return fail(i);
    HasHighByte = true;
    if (i + count >= length) return fail(i);
    // The first continuation byte carries the range limits that exclude
    // overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
    quint8 low = 0x80, high = 0xBF;
    switch (lead) {
      case 0xE0:
        low = 0xA0;
        break;
      case 0xED:
        high = 0x9F;
        break;
      case 0xF0:
        low = 0x90;
        break;
      case 0xF4:
        high = 0x8F;
        break;
      default:
        break;
    }
    if (!InRange(static_cast<quint8>(Bytes[i + 1]), low, high)) return fail(i);
    for (int k = 2; k <= count; ++k)
      if (!InRange(static_cast<quint8>(Bytes[i + k]), 0x80, 0xBF)) return fail(i);
    i += count + 1;
  }
  return true;
}

QString DecodeAnsi(QByteArrayView Bytes) {
  QStringDecoder decoder(kAnsiCodec);
  Q_ASSERT(decoder.isValid());
  return decoder.decode(Bytes);
}

QByteArray EncodeAnsi(const QString& Text) {
  QStringEncoder encoder(kAnsiCodec);
  Q_ASSERT(encoder.isValid());
  return encoder.encode(Text);
}

QString DecodeTextDetectEncoding(QByteArrayView Bytes) {
  const auto startsWith = [&](std::initializer_list<quint8> Mark) {
    if (Bytes.size() < qsizetype(Mark.size())) return false;
    qsizetype i = 0;
    for (quint8 b : Mark)
      if (static_cast<quint8>(Bytes[i++]) != b) return false;
    return true;
  };
  if (startsWith({0xEF, 0xBB, 0xBF})) return QString::fromUtf8(Bytes.sliced(3));
  if (startsWith({0xFF, 0xFE}))
    return QStringDecoder(QStringDecoder::Utf16LE,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
        .decode(Bytes.sliced(2));
  if (startsWith({0xFE, 0xFF}))
    return QStringDecoder(QStringDecoder::Utf16BE,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
        .decode(Bytes.sliced(2));
  bool highByte = false;
  if (IsValidUTF8(Bytes, highByte) && highByte) return QString::fromUtf8(Bytes);
  return DecodeAnsi(Bytes);
}
