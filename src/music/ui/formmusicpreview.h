#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "music/mmtimer.h"

class QLabel;
class QPushButton;
class QSlider;
class TAviUtl2Render;
class TMusicPreviewPaintBox;
class TRTTIFormBounds;
class TSongData;

// Which step button is held.
enum class TFormMusicPreviewButtonType { btNil, btLeft, btRight };

// "00:00:000": whole minutes, remaining seconds and milliseconds of Ms.
QString MusicPreviewTimeText(std::uint32_t Ms);
// The slider runs 30 steps a second: position of Ms, and Ms of a position
// (both rounded, halves to even).
int MusicPreviewSliderFromMs(std::uint32_t Ms);
std::uint32_t MusicPreviewMsFromSlider(int Position);

// The music tool's "プレビュー" window: the picture of a render object (the
// piano roll, the lyric captions) at a song position that the slider, the
// step buttons "←" and "→" (33 ms at the press, again every 100 ms while held) and playback
// ("▶", "■") move. Playback advances the position by the real time between
// the clock's 5 ms ticks and stops at the song's end; the picture, the time label and the slider follow
// at most 60 times a second, on a grid counted from the press of "▶", so a
// frame is never drawn that no screen would show. The bounds live in
// "PreviewWindow.ini" of the data sub-folder "Music". Closing only hides the
// window (the owning page keeps using it); hiding stops playback. The owner
// frees it; the render object is not owned. User-interface thread only.
class TFormMusicPreview : public QWidget {
  Q_OBJECT
 public:
  // Clock: the playback clock's time source (tests hand in their own).
  explicit TFormMusicPreview(QWidget* AOwner = nullptr, TMMTimerClock Clock = TMMTimerClock());
  ~TFormMusicPreview() override;

  // Shows Render's picture (not owned; null shows black).
  void SetRender(TAviUtl2Render* Render);
  TAviUtl2Render* Render() const { return FRender; }
  // Has no effect: the render object knows its song.
  void SetSongData(const TSongData* SongData) { Q_UNUSED(SongData); }
  // Slider maximum = round(MaxSec × 30), 0 for MaxSec <= 0; playback stops
  // at MaxSec.
  void SetMaxSec(double MaxSec);
  // Goes to Sec (rounded to milliseconds, held within 0..2^32-1 ms).
  void SetPositionSec(double Sec);
  std::uint32_t PositionMs() const { return FPositionMs; }
  // Renders and shows the current position again.
  void View();
  // Stores the window's bounds in its file.
  void PositionSave();

  // "▶": restarts the clock and plays, from the start when the position is
  // at the song's end. "■": stops and shows where it stopped. Playback
  // reaching the end stops as "■" does.
  void PanelPlayClick();
  void PanelStopClick();
  bool Playing() const { return FTimer->Enabled(); }
  // The held step button; the 100 ms timer steps while it is set.
  TFormMusicPreviewButtonType BtnType() const { return FBtnType; }
  void SetBtnType(TFormMusicPreviewButtonType Value) { FBtnType = Value; }
  // A press of "←" (btLeft) or "→" (btRight): holds the button and steps
  // once at once.
  void StepButtonDown(TFormMusicPreviewButtonType Button);
  // One event of the 100 ms timer: a step for a held button, then the
  // slider and the picture (while playing, playback keeps them current).
  void TimerMouseDownTimer();
  // One event of the playback clock.
  void TimerTimer();

  TMMTimer* Timer() const { return FTimer; }
  QTimer* TimerMouseDown() { return &FTimerMouseDown; }
  TMusicPreviewPaintBox* PaintBox() const { return FPaintBox; }
  QSlider* TrackBar1() const { return FTrackBar1; }
  QLabel* PanelTime() const { return FPanelTime; }
  QPushButton* PanelStop() const { return FPanelStop; }
  QPushButton* PanelPlay() const { return FPanelPlay; }
  QPushButton* PanelLeft() const { return FPanelLeft; }
  QPushButton* PanelRight() const { return FPanelRight; }
  // Frames rendered since the window was made.
  int FrameCount() const { return FFrameCount; }

  static constexpr int kClientWidth = 624;
  static constexpr int kClientHeight = 441;
  // The smallest client area a first placement cuts it to: the buttons, a
  // short slider and a picture.
  static constexpr int kMinimumWidth = 364;
  static constexpr int kMinimumHeight = 240;
  static constexpr int kFramesPerSecond = 60;
  static constexpr std::uint32_t kStepMs = 33;

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  // 33 ms back or forward for the held button, never below 0 nor past the
  // song's end.
  void Step();
  void UpdateSlider();
  void ShowPosition();
  void TrackBar1Change(int Position);

  std::unique_ptr<TRTTIFormBounds> FBound;
  TAviUtl2Render* FRender = nullptr;
  TMusicPreviewPaintBox* FPaintBox;
  TMMTimer* FTimer;
  QTimer FTimerMouseDown;
  QSlider* FTrackBar1;
  QLabel* FPanelTime;
  QPushButton* FPanelStop;
  QPushButton* FPanelPlay;
  QPushButton* FPanelLeft;
  QPushButton* FPanelRight;
  TFormMusicPreviewButtonType FBtnType = TFormMusicPreviewButtonType::btNil;
  std::uint32_t FPositionMs = 0;
  // Where playback stops: the song's end, or the slider's design end until
  // a length is given.
  std::uint32_t FEndMs = 0;
  bool FUpdatingUI = false;
  // Playback's frame grid: the clock's count at "▶" and the last frame shown.
  std::int64_t FPlayStartTick = 0;
  std::int64_t FLastFrame = -1;
  int FFrameCount = 0;
};
