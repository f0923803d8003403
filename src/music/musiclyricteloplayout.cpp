/*
 * Converts between seconds, ticks and pixels for a scrolled, zoomable view of keys against time,
 * and picks a key position that suits the visible notes. Horizontal pixel conversions are relative
 * to the tick position and scaled by TickWidth, while KeyHeight sets the vertical scale; each axis
 * has its own zoom index. Seconds and ticks are related through FTickPerSec, which is also a
 * divisor and so must not be zero. The automatic key position is only returned, and the caller has
 * to apply it.
 */
#include "music/musiclyricteloplayout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "music/pianorollmath.h"
#include "music/songdata.h"

namespace {

// Cell sizes for both axes, smallest first, so a higher index means zoomed in. The zoom methods
// stop at both ends to keep the index inside the table.
constexpr int kZoomPixels[TMusicLyricTelopLayout::kZoomSteps] = {20, 24, 32, 38, 46};

int RoundToInt(double Value) { return int(RoundHalfEvenClamped(Value, INT_MAX)); }

int ClampToInt(qint64 Value) { return int(std::clamp<qint64>(Value, INT_MIN, INT_MAX)); }

}  // namespace

void TMusicLyricTelopLayout::SetKeyPosition(int Value) { FKeyPosition = std::clamp(Value, 0, 127); }

void TMusicLyricTelopLayout::SetTickPosition(int Value) {
  const int value = std::max(Value, 0);
  // Compared after clamping, so scrolling further left at 0 reports no change. The new value is
  // stored before the callback, which can therefore read it.
  if (value == FTickPosition) return;
  FTickPosition = value;
  if (OnTickPositionChange) OnTickPositionChange(nullptr);
}

int TMusicLyricTelopLayout::KeyHeight() const { return kZoomPixels[FZoomIndex]; }

// Counts whole keys only: a height of 300 with keys 32 high gives 9.
int TMusicLyricTelopLayout::KeyCount() const { return FHeight / KeyHeight(); }

int TMusicLyricTelopLayout::TickWidth() const { return kZoomPixels[FTickZoomIndex]; }

int TMusicLyricTelopLayout::VisibleTickCount() const { return FWidth / TickWidth(); }

int TMusicLyricTelopLayout::SecToTick(double Sec) const { return RoundToInt(Sec * FTickPerSec); }

double TMusicLyricTelopLayout::TickToSec(int Tick) const { return Tick / FTickPerSec; }

int TMusicLyricTelopLayout::SecToPixel(double Sec) const {
  // Rounds once at the end, so a time between two ticks keeps its place within the cell. At 4
  // ticks per second, tick position 8 and width 32, second 2.6 gives 0.6 * 4 * 32 = 76.8, which is
  // pixel 77.
  return RoundToInt((Sec - FTickPosition / FTickPerSec) * FTickPerSec * TickWidth());
}

int TMusicLyricTelopLayout::TickToPixel(int Tick) const {
  return ClampToInt(qint64(TickWidth()) * (qint64(Tick) - FTickPosition));
}

int TMusicLyricTelopLayout::PixelToTick(int X) const {
  // Any pixel inside a cell gives that cell's tick: with width 20 and tick position 8, X 45 gives
  // 2 + 8 = 10.
  return ClampToInt(qint64(X / TickWidth()) + FTickPosition);
}

void TMusicLyricTelopLayout::KeyZoomIn() { FZoomIndex = std::min(FZoomIndex + 1, kZoomSteps - 1); }

void TMusicLyricTelopLayout::KeyZoomOut() { FZoomIndex = std::max(FZoomIndex - 1, 0); }

void TMusicLyricTelopLayout::TickZoomIn() { FTickZoomIndex = std::min(FTickZoomIndex + 1, kZoomSteps - 1); }

void TMusicLyricTelopLayout::TickZoomOut() { FTickZoomIndex = std::max(FTickZoomIndex - 1, 0); }

void TMusicLyricTelopLayout::SetCenterKey(int Key) {
  // Key 60 with 10 keys in view gives position 55; SetKeyPosition then holds the result within 0
  // to 127.
  SetKeyPosition(ClampToInt(qint64(Key) - KeyCount() / 2));
}

int TMusicLyricTelopLayout::GetAutoKeyTopFromVisibleNotes() const {
  if (!FSongData || FTrackIndex < 0 || FTrackIndex >= FSongData->Tracks().Count()) return FKeyPosition;
  const TSongNoteListEx& notes = FSongData->Tracks().GetTracks(FTrackIndex)->Notes();
  const qint64 first = FTickPosition, last = qint64(FTickPosition) + VisibleTickCount();
  auto visible = [&](const TSongNoteItem* Note) {
    // A note counts if it overlaps the view at all, so one that began left of the edge is
    // included, and both edges belong to the view.
    return SecToTick(Note->EndSec()) >= first && SecToTick(Note->StartSec()) <= last;
  };
  int low = INT_MAX, high = INT_MIN;
  for (const TSongNoteItem* note : notes)
    if (visible(note)) {
      low = std::min(low, note->Key());
      high = std::max(high, note->Key());
    }
  // Holds only when no note was visible, since the first visible one sets both bounds; the view
  // then stays where it is.
  if (low > high) return FKeyPosition;
  // Outlying notes (an octave jump, a stray drum note) would pull the view
  // off the melody: only the keys near the middle of the range count.
  const int middle = int((qint64(low) + high) / 2);
  // Visible keys 60, 67, 72 and 90 have middle 75, so keys 63 to 87 count and e and f become 67
  // and 72.
  int e = INT_MAX, f = INT_MIN;
  for (const TSongNoteItem* note : notes)
    if (visible(note) && std::abs(qint64(note->Key()) - middle) <= 12) {
      e = std::min(e, note->Key());
      f = std::max(f, note->Key());
    }
  if (e > f) {  // keys only at both ends, none near the middle: centre the whole range
    e = low;
    f = high;
  }
  // The position counts downwards from key 127. With e 67, f 72 and 10 keys in view it is 127 - 69
  // - 5 = 53. It is limited only to the int range here; SetKeyPosition applies the 0 to 127 limit.
  return ClampToInt(127 - (qint64(e) + f) / 2 - KeyCount() / 2);
}
