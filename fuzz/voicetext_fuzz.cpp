// Feeds arbitrary bytes to the rules that read a voice-synthesis program's
// text file: the first line is the path the file had in the watched folder,
// the rest its bytes, decoded as the import decodes them. Properties: no
// crash; speaker and emotion never start or end with a blank; the line is
// the text after the first "＞", or the whole text; a line break placed by
// code point never splits a surrogate pair and leaves one break at most;
// the order-number comparison is antisymmetric.

#include "fuzzcheck.h"
#include "persistence/textencoding.h"
#include "serif/seriftext.h"
#include "serif/serifvoicetext.h"

namespace {

bool Trimmed(const QString& Text) {
  return Text.isEmpty() || (Text.front().unicode() > 0x20 && Text.back().unicode() > 0x20);
}

int Sign(int Value) { return (Value > 0) - (Value < 0); }

// The ASCII digits of a text, in order: any length, as the import's order
// numbers can be.
QString AsciiDigits(const QString& Text) {
  QString digits;
  for (const QChar c : Text)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  const qsizetype newline = bytes.indexOf('\n');
  const QString path = QString::fromUtf8(newline < 0 ? bytes : bytes.first(newline));
  const QString text = DecodeTextDetectEncoding(newline < 0 ? QByteArrayView() : bytes.sliced(newline + 1));

  const TSerifVoiceText parsed = ParseVoiceText(text, path);
  Check(Trimmed(parsed.Chara) && Trimmed(parsed.Emotion));
  Check(parsed.Index >= 0);
  const QString whole = WithoutTrailingCrLf(text);
  const qsizetype mark = whole.indexOf(u'＞');
  if (mark >= 0)
    Check(parsed.Voice == WithoutTrailingCrLf(QStringView(whole).mid(mark + 1)) && parsed.Index == 0);
  else
    Check(parsed.Voice == whole);

  const int at = int(Size % 17) - 1;
  const QString placed = PlaceLineBreak(parsed.Voice, at);
  const QString plain = WithoutCrLfPairs(parsed.Voice);
  Check(WithoutCrLfPairs(placed) == plain);
  const qsizetype brk = placed.indexOf(QStringLiteral("\r\n"));
  if (brk >= 0 && !plain.contains(u'\r') && !plain.contains(u'\n')) {
    Check(placed.indexOf(QStringLiteral("\r\n"), brk + 2) < 0);
    Check(!(brk > 0 && placed[brk - 1].isHighSurrogate() && brk + 2 < placed.size() &&
            placed[brk + 2].isLowSurrogate()));
  }

  const QString a = AsciiDigits(BaseNameOfPath(path)), b = AsciiDigits(parsed.Voice);
  Check(Sign(CompareDecimalDigits(a, b)) == -Sign(CompareDecimalDigits(b, a)));
  return 0;
}
