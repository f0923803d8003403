// Feeds arbitrary bytes to the piano-roll document reader as "PianoRoll.Ini".
// Properties: no crash, hang or huge allocation; read -> write -> read ->
// write gives the same lines.
#include <cstdlib>

#include "music/musicpianoroll.h"
#include "pianorollfuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMusicPianoRoll roll;
  roll.LoadFromStrings(PianoRollFuzzLines(Data, Size));
  QStringList first, second;
  roll.SaveToStrings(first);
  TMusicPianoRoll again;
  again.LoadFromStrings(first);
  again.SaveToStrings(second);
  if (first != second) std::abort();
  return 0;
}
