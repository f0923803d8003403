#pragma once

#include <QSize>
#include <utility>

#include "music/musicpianorollkeylist.h"

class QPainter;
class TMusicPianoRoll;
class TMusicPianoRollConfig;

// What every drawing pass works on for the frame in progress.
struct TMusicPianoRollPassContext {
  QPainter& Painter;
  const TMusicPianoRoll& Data;
  const TMusicPianoRollConfig& Config;
  const TMusicPianoRollKeyList& Keys;
  double Sec;    // song time of the frame
  QSize Bitmap;  // size of the picture drawn into
};

// The song times T whose offset (T - Sec) * TimeScale lies within Low..High
// (logical pixels), widened by two pixels for rounding; the whole time line
// when the time scale is 0 or the bounds cannot be worked out. First > second
// when no time qualifies.
std::pair<double, double> PianoRollTimeWindow(double Sec, double TimeScale, double Low, double High);
// The logical range of one axis (x when XAxis) that the picture's pixels
// 0..Size show, widened by a few pixels; everything when the scale is 0 or
// not a number.
std::pair<double, double> PianoRollVisibleRange(const TMusicPianoRollConfig& Config, bool XAxis, int Size);

// The passes of the vertical layout. The hit line is
// h = ViewBottom - KeyBottomMargin + NoteOffset; song time T lies at
// y = h - round((T - Sec) * TimeScale).

// Lanes behind the notes, then the beat lines between the view's top and h.
class TMusicPianoRollRenderVBeat {
 public:
  void Render(const TMusicPianoRollPassContext& Context) const;
};
// White keys, then black keys with their dark margin.
class TMusicPianoRollRenderVPiano {
 public:
  void Render(const TMusicPianoRollPassContext& Context) const;
};
// The notes on laid-out keys that have not ended yet, in document order.
class TMusicPianoRollRenderVNote {
 public:
  void Render(const TMusicPianoRollPassContext& Context) const;
};
// Marks on, then repainting of, the keys of the notes sounding at Sec.
class TMusicPianoRollRenderVKeyStrike {
 public:
  void Render(const TMusicPianoRollPassContext& Context) const;
};

// The passes of the horizontal layout. The hit line is
// h = ViewLeft + KeyBottomMargin + NoteOffset; song time T lies at
// x = h + round((T - Sec) * TimeScale).
class TMusicPianoRollRenderHBeat {
 public:
  void Render(const TMusicPianoRollPassContext& Context) const;
};
class TMusicPianoRollRenderHPiano {
 public:
  void Render(const TMusicPianoRollPassContext& Context) const;
};
class TMusicPianoRollRenderHNote {
 public:
  void Render(const TMusicPianoRollPassContext& Context) const;
};
class TMusicPianoRollRenderHKeyStrike {
 public:
  void Render(const TMusicPianoRollPassContext& Context) const;
};
