// Feeds arbitrary text to the song text file reader. Properties: no crash,
// hang or huge allocation, no error; read -> write -> read -> write gives
// the same lines.
#include "persistence/textencoding.h"
#include "persistence/textfile.h"
#include "songfuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TSongData song;
  song.LoadFromStrings(SplitTextLines(
      DecodeTextDetectEncoding(QByteArrayView(reinterpret_cast<const char*>(Data), qsizetype(Size)))));
  CheckSongTextRoundTrip(song);
  return 0;
}
