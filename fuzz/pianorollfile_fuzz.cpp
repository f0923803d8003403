// Feeds arbitrary bytes to the piano-roll document reader as "PianoRoll.Ini".
// Properties: no crash, hang or huge allocation; read -> write -> read ->
// write gives the same lines; the bytes written straight are those of the
// lines; and when the bytes are read straight (a file as this program writes
// it), the document is the one their lines give, every real to the bit.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "music/musicpianoroll.h"
#include "persistence/textfile.h"
#include "pianorollfuzzinput.h"

namespace {

bool SameReal(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0 || (std::isnan(A) && std::isnan(B));
}

bool SameList(const TMusicPianoRollNoteList& A, const TMusicPianoRollNoteList& B) {
  if (A.Count() != B.Count()) return false;
  for (int i = 0; i < A.Count(); ++i) {
    const TMusicPianoRollNoteItem& a = *A.GetNotes(i);
    const TMusicPianoRollNoteItem& b = *B.GetNotes(i);
    if (!SameReal(a.StartSec(), b.StartSec()) || !SameReal(a.EndSec(), b.EndSec()) ||
        !SameReal(a.Tempo(), b.Tempo()) || a.Key() != b.Key() || a.Lyric() != b.Lyric() ||
        a.Velocity() != b.Velocity() || a.TrackIndex() != b.TrackIndex() ||
        a.LyricAIUEO() != b.LyricAIUEO() || a.Index() != b.Index())
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMusicPianoRoll roll;
  roll.LoadFromStrings(PianoRollFuzzLines(Data, Size));
  QStringList first, second;
  roll.SaveToStrings(first);
  TMusicPianoRoll again;
  again.LoadFromStrings(first);
  again.SaveToStrings(second);
  if (first != second) std::abort();

  const QByteArray bytes = roll.SaveToBytes();
  if (bytes != "\xEF\xBB\xBF" + JoinTextLines(first).toUtf8()) std::abort();
  // What this program wrote is always read straight, to the document the
  // lines of those bytes give.
  TMusicPianoRoll written, writtenLines;
  if (!written.LoadFromPlainBytes(bytes)) std::abort();
  writtenLines.LoadFromStrings(SplitTextLines(DecodeStoredText(bytes, QStringLiteral("PianoRoll.Ini"))));
  if (!SameList(written.Notes(), writtenLines.Notes()) || !SameList(written.Beats(), writtenLines.Beats()))
    std::abort();

  TMusicPianoRoll plain;
  if (plain.LoadFromPlainBytes(QByteArrayView(reinterpret_cast<const char*>(Data), qsizetype(Size)))) {
    QStringList plainLines;
    plain.SaveToStrings(plainLines);
    if (plainLines != first || !SameList(plain.Notes(), roll.Notes()) ||
        !SameList(plain.Beats(), roll.Beats()))
      std::abort();
  }
  return 0;
}
