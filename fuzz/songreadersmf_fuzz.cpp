// Feeds arbitrary bytes to the Standard MIDI File reader. Properties: no
// crash, hang or huge allocation; bad input raises ESongReadError
// only; a song that was read survives its song text file unchanged.
#include "music/songreaderror.h"
#include "music/songreadersmf.h"
#include "songfuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TSongData song;
  try {
    TSongReaderSMF().LoadFromBytes(QByteArrayView(reinterpret_cast<const char*>(Data), qsizetype(Size)),
                                   song);
  } catch (const ESongReadError&) {
    return 0;
  }
  song.Rebuild();
  CheckSongTextRoundTrip(song);
  return 0;
}
