#include "persistence/textencoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

constexpr const char* kAnsiCodec = "windows-31j";

bool InRange(quint8 Byte, quint8 Low, quint8 High) { return Byte >= Low && Byte <= High; }

// The length of the valid multi-byte sequence whose lead byte (0x80 or
// above) is at At, or 0 when it is not one. HasHighByte is set for a lead byte.
qsizetype SequenceLength(QByteArrayView Bytes, qsizetype At, bool& HasHighByte) {
  const auto lead = static_cast<quint8>(Bytes[At]);
  int count;
  if (InRange(lead, 0xC2, 0xDF))
    count = 1;
  else if (InRange(lead, 0xE0, 0xEF))
    count = 2;
  else if (InRange(lead, 0xF0, 0xF4))
    count = 3;
  else
    return 0;
  HasHighByte = true;
  if (At + count >= Bytes.size()) return 0;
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
  if (!InRange(static_cast<quint8>(Bytes[At + 1]), low, high)) return 0;
  for (int k = 2; k <= count; ++k)
    if (!InRange(static_cast<quint8>(Bytes[At + k]), 0x80, 0xBF)) return 0;
  return count + 1;
}

}  // namespace

bool IsValidUTF8(QByteArrayView Bytes, bool& HasHighByte, qsizetype* ErrorOffset) {
  HasHighByte = false;
  for (qsizetype i = 0; i < Bytes.size();) {
    if (static_cast<quint8>(Bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const qsizetype length = SequenceLength(Bytes, i, HasHighByte);
    if (length == 0) {
      if (ErrorOffset) *ErrorOffset = i;
      return false;
    }
    i += length;
  }
  return true;
}

TStoredEncoding ClassifyStoredText(QByteArrayView Bytes, qsizetype* BadOffset) {
  const bool marked = Bytes.startsWith("\xEF\xBB\xBF");
  const qsizetype skipped = marked ? 3 : 0;
  const QByteArrayView body = Bytes.sliced(skipped);
  bool highByte = false;
  qsizetype offset = 0;
  if (IsValidUTF8(body, highByte, &offset)) return TStoredEncoding::Utf8;
  if (BadOffset) *BadOffset = offset + skipped;
  if (marked) return TStoredEncoding::Damaged;
  // Shift-JIS text forms a valid UTF-8 sequence only now and then, by chance,
  // while a UTF-8 file with a few damaged bytes is mostly valid sequences.
  // A bad byte is skipped alone, so the count finds its footing again at the
  // next byte.
  qsizetype sequences = 0, badBytes = 0;
  for (qsizetype i = 0; i < body.size();) {
    if (static_cast<quint8>(body[i]) < 0x80) {
      ++i;
      continue;
    }
    const qsizetype length = SequenceLength(body, i, highByte);
    if (length > 0)
      ++sequences;
    else
      ++badBytes;
    i += std::max<qsizetype>(length, 1);
  }
  return sequences > badBytes ? TStoredEncoding::Damaged : TStoredEncoding::Ansi;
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
