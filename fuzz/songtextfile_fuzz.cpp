// Feeds arbitrary bytes to the song text file readers. Properties: no crash,
// hang or huge allocation, no error; read -> write -> read -> write gives
// the same lines; the byte reader, when it takes the bytes, reads the song
// the section reader reads; the byte writer writes the section writer's bytes.
#include <QByteArray>

#include "music/songdata.h"
#include "music/songtextbytes.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"
#include "songfuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  TSongData song;
  song.LoadFromStrings(SplitTextLines(DecodeTextDetectEncoding(bytes)));
  CheckSongTextRoundTrip(song);
  if (song.Beats().Count() > 256) return 0;  // as the round trip: seconds per input, nothing new
  QStringList general;
  song.SaveToStrings(general);
  const QByteArray written = song.TextSnapshot().Bytes();
  if (written != QByteArrayLiteral("\xEF\xBB\xBF") + JoinTextLines(general).toUtf8()) std::abort();

  // Inputs in the byte reader's own form are rare by chance: the song's own
  // bytes go through it too, and must be taken unless a value holds a
  // byte-order mark (left to the section reader).
  for (const QByteArrayView input : {bytes, QByteArrayView(written)}) {
    TSongTextSnapshot shot;
    if (!ReadSongTextBytes(input, shot)) {
      if (input.data() == written.data() && !written.sliced(3).contains("\xEF\xBB\xBF")) std::abort();
      continue;
    }
    TSongData fast;
    fast.TakeTextSnapshot(std::move(shot));
    TSongData read;
    read.LoadFromStrings(SplitTextLines(DecodeTextDetectEncoding(input)));
    QStringList a, b;
    fast.SaveToStrings(a);
    read.SaveToStrings(b);
    if (a != b) std::abort();
  }
  return 0;
}
