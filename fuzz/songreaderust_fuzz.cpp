// Feeds arbitrary bytes, decoded as a UST file is, to the UST reader.
// Properties: no crash, hang or huge allocation, no error of any kind; the
// song survives its song text file unchanged.
#include "music/songreaderust.h"
#include "persistence/textencoding.h"
#include "songfuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TSongData song;
  TSongReaderUST().LoadFromText(
      DecodeTextDetectEncoding(QByteArrayView(reinterpret_cast<const char*>(Data), qsizetype(Size))), song);
  song.Rebuild();
  CheckSongTextRoundTrip(song);
  return 0;
}
