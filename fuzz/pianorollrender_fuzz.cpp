// Draws frames of a piano-roll document read from arbitrary bytes, in the
// layout the bytes choose, at the times of its first notes and beats and at
// extreme times. Property: whatever settings and note times a file holds, a
// frame is drawn without a crash, a hang or a huge allocation.
#include <limits>

#include "music/musicpianoroll.h"
#include "music/musicpianorollrender.h"
#include "pianorollfuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMusicPianoRoll roll;
  roll.LoadFromStrings(PianoRollFuzzLines(Data, Size));
  static TMusicPianoRollRender render;  // one picture for every input
  render.SetPianoRoll(&roll);
  render.Render(roll.Notes().Count() > 0 ? roll.Notes().GetNotes(0)->StartSec() : 0);
  if (roll.Beats().Count() > 0) render.Render(roll.Beats().GetNotes(0)->StartSec());
  render.Render(std::numeric_limits<double>::quiet_NaN());
  render.SetPianoRoll(nullptr);
  return 0;
}
