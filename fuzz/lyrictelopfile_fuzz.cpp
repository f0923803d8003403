// Feeds arbitrary bytes, as the text of "LyricTelopData.Ini", to the lyric
// telop document. Properties: no crash, no hang; our own output reads back
// to the same output (read -> write -> read -> write), also after the typed
// lyric is merged in again; and no lone surrogate is written where the
// input had none.

#include "fuzzcheck.h"
#include "music/musiclyrictelop.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

QStringList RoundTrip(const QStringList& Lines) {
  TMusicLyricTelop doc;
  doc.LoadFromStrings(Lines);
  QStringList out;
  doc.SaveToStrings(out);
  return out;
}

bool HasLoneSurrogate(const QStringList& Lines) {
  for (const QString& line : Lines)
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
        ++i;
      else if (line[i].isSurrogate())
        return true;
    }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  // Read as the document reads its file: by a UTF-16 mark, else as a stored
  // file, whose damaged UTF-8 the document refuses.
  const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
  if (!utf16 && ClassifyStoredText(bytes) == TStoredEncoding::Damaged) return 0;
  const QStringList lines =
      SplitTextLines(utf16 ? DecodeTextDetectEncoding(bytes)
                           : DecodeStoredText(bytes, QStringLiteral("LyricTelopData.Ini")));

  const QStringList first = RoundTrip(lines);
  Check(RoundTrip(first) == first);

  TMusicLyricTelop doc;
  doc.LoadFromStrings(lines);
  doc.UpdateFromLyrics(SplitTextLines(doc.Base().Lyric()));
  doc.UpdateTime();
  QStringList merged;
  doc.SaveToStrings(merged);
  Check(RoundTrip(merged) == merged);
  if (!HasLoneSurrogate(lines)) Check(!HasLoneSurrogate(merged));
  return 0;
}
