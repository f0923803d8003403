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

// What a walk over bytes as UTF-8 finds. A two-byte sequence of two bytes in
// A1..DF is also two half-width katakana in code page 932 ("ﾃｽ" is "ý"), so
// it says nothing about which of the two a text is; every other sequence is
// rare in code page 932 text and tells of UTF-8.
struct TUtf8Census {
  qsizetype Telling = 0;
  qsizetype BadBytes = 0;
};

bool IsHalfWidthKatakanaByte(char Byte) { return InRange(static_cast<quint8>(Byte), 0xA1, 0xDF); }

// A bad byte is skipped alone, so the count finds its footing again at the
// next byte.
TUtf8Census CountUtf8(QByteArrayView Bytes) {
  TUtf8Census census;
  bool highByte = false;
  for (qsizetype i = 0; i < Bytes.size();) {
    if (static_cast<quint8>(Bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const qsizetype length = SequenceLength(Bytes, i, highByte);
    if (length == 0)
      ++census.BadBytes;
    else if (length != 2 || !IsHalfWidthKatakanaByte(Bytes[i]) || !IsHalfWidthKatakanaByte(Bytes[i + 1]))
      ++census.Telling;
    i += std::max<qsizetype>(length, 1);
  }
  return census;
}

// Shift-JIS text forms a telling UTF-8 sequence only now and then, by chance,
// while a UTF-8 text with a few damaged bytes is mostly telling sequences.
bool MostlyUtf8(QByteArrayView Bytes) {
  const TUtf8Census census = CountUtf8(Bytes);
  return census.Telling > census.BadBytes;
}

// Where UTF-16 code units of Body (after its mark) fail to decode whole: a
// byte left over or a surrogate without its partner; -1 when they decode.
qsizetype FirstBadUtf16(QByteArrayView Body, bool BigEndian) {
  const auto unit = [&](qsizetype At) {
    const auto first = static_cast<quint8>(Body[At]), second = static_cast<quint8>(Body[At + 1]);
    return BigEndian ? char16_t((first << 8) | second) : char16_t((second << 8) | first);
  };
  const qsizetype whole = Body.size() & ~qsizetype(1);
  for (qsizetype i = 0; i < whole; i += 2) {
    const char16_t c = unit(i);
    if (QChar::isLowSurrogate(c)) return i;
    if (!QChar::isHighSurrogate(c)) continue;
    if (i + 2 >= whole || !QChar::isLowSurrogate(unit(i + 2))) return i;
    i += 2;
  }
  return whole == Body.size() ? -1 : whole;
}

// The number of continuation bytes a lead byte opens; 0 for any other byte.
int ContinuationCount(quint8 Lead) {
  if (InRange(Lead, 0xC2, 0xDF)) return 1;
  if (InRange(Lead, 0xE0, 0xEF)) return 2;
  if (InRange(Lead, 0xF0, 0xF4)) return 3;
  return 0;
}

// UTF-8 with one replacement character for each fault: a stray byte, or a
// sequence cut short or broken together with the continuation bytes it has.
// Qt's decoder would give one for every byte of a cut sequence.
QString DecodeUtf8Replacing(QByteArrayView Bytes) {
  QString text;
  text.reserve(Bytes.size());
  bool highByte = false;
  qsizetype start = 0;
  for (qsizetype i = 0; i < Bytes.size();) {
    if (static_cast<quint8>(Bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const qsizetype length = SequenceLength(Bytes, i, highByte);
    if (length > 0) {
      i += length;
      continue;
    }
    text += QString::fromUtf8(Bytes.sliced(start, i - start));
    text += QChar(QChar::ReplacementCharacter);
    const int expected = ContinuationCount(static_cast<quint8>(Bytes[i]));
    qsizetype skip = 1;
    while (skip <= expected && i + skip < Bytes.size() &&
           InRange(static_cast<quint8>(Bytes[i + skip]), 0x80, 0xBF))
      ++skip;
    i += skip;
    start = i;
  }
  text += QString::fromUtf8(Bytes.sliced(start));
  return text;
}

}  // namespace

QString DecodeUtf16(QByteArrayView Body, bool BigEndian) {
  return QStringDecoder(BigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
      .decode(Body);
}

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
  if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
    const bool bigEndian = Bytes.startsWith("\xFE");
    const qsizetype bad = FirstBadUtf16(Bytes.sliced(2), bigEndian);
    if (bad < 0) return bigEndian ? TStoredEncoding::Utf16BE : TStoredEncoding::Utf16LE;
    if (BadOffset) *BadOffset = bad + 2;
    return TStoredEncoding::Damaged;
  }
  const bool marked = Bytes.startsWith("\xEF\xBB\xBF");
  const qsizetype skipped = marked ? 3 : 0;
  const QByteArrayView body = Bytes.sliced(skipped);
  bool highByte = false;
  qsizetype offset = 0;
  if (IsValidUTF8(body, highByte, &offset)) {
    // Unmarked names of half-width katakana alone are code page 932: the
    // system marks every UTF-8 file it writes.
    if (!marked && highByte && CountUtf8(body).Telling == 0) return TStoredEncoding::Ansi;
    return TStoredEncoding::Utf8;
  }
  if (BadOffset) *BadOffset = offset + skipped;
  if (marked) return TStoredEncoding::Damaged;
  return MostlyUtf8(body) ? TStoredEncoding::Damaged : TStoredEncoding::Ansi;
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
  if (startsWith({0xFF, 0xFE})) return DecodeUtf16(Bytes.sliced(2), false);
  if (startsWith({0xFE, 0xFF})) return DecodeUtf16(Bytes.sliced(2), true);
  bool highByte = false;
  if (IsValidUTF8(Bytes, highByte)) return highByte ? QString::fromUtf8(Bytes) : DecodeAnsi(Bytes);
  // One damaged byte costs one character (the decoder's replacement), not
  // the whole text read as something else.
  if (MostlyUtf8(Bytes)) return DecodeUtf8Replacing(Bytes);
  return DecodeAnsi(Bytes);
}
