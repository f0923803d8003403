#pragma once

#include <functional>

class QObject;
class TSongData;

// The time and key geometry the timing preview's two strips share: keys run
// down from key 127 at the top (KeyPosition keys scrolled down), time runs
// right in ticks of a tenth of a second from TickPosition. Key heights and
// tick widths come in five zoom steps. One per lyric-caption page, never
// stored. User-interface thread only.
class TMusicLyricTelopLayout {
 public:
  static constexpr int kZoomSteps = 5;

  // Keys scrolled down from key 127; limited to 0..127.
  int KeyPosition() const { return FKeyPosition; }
  void SetKeyPosition(int Value);
  int ZoomIndex() const { return FZoomIndex; }
  int TickZoomIndex() const { return FTickZoomIndex; }
  // Size of the piano-roll area in pixels.
  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value; }
  // First visible tick; limited to 0 or more. A change raises OnTickPositionChange.
  int TickPosition() const { return FTickPosition; }
  void SetTickPosition(int Value);
  double TickPerSec() const { return FTickPerSec; }
  // The song (not owned) and the index into its track list.
  const TSongData* SongData() const { return FSongData; }
  void SetSongData(const TSongData* Value) { FSongData = Value; }
  int TrackIndex() const { return FTrackIndex; }
  void SetTrackIndex(int Value) { FTrackIndex = Value; }

  // 20, 24, 32, 38 or 46 pixels by the zoom step.
  int KeyHeight() const;
  int KeyCount() const;
  int TickWidth() const;
  int VisibleTickCount() const;

  // Rounding is to the nearest integer, halves to even; results are held
  // within the int range.
  int SecToTick(double Sec) const;
  double TickToSec(int Tick) const;
  int SecToPixel(double Sec) const;
  int TickToPixel(int Tick) const;
  int PixelToTick(int X) const;
  // One zoom step, held within the five.
  void KeyZoomIn();
  void KeyZoomOut();
  void TickZoomIn();
  void TickZoomOut();
  // KeyPosition := Key - KeyCount div 2 (then limited).
  void SetCenterKey(int Key);
  // The key position that centres the visible notes of the track: of the
  // keys of the track's notes in the visible ticks, those within 12 of the
  // middle of their range. The current position when there is no song, no
  // such track, or no visible note.
  int GetAutoKeyTopFromVisibleNotes() const;

  std::function<void(QObject* Sender)> OnTickPositionChange;

 private:
  int FKeyPosition = 0;
  int FZoomIndex = 2;
  int FHeight = 0;
  int FTickPosition = 0;
  int FTickZoomIndex = 2;
  double FTickPerSec = 10;
  int FWidth = 0;
  const TSongData* FSongData = nullptr;
  int FTrackIndex = 0;
};
