#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QScrollBar;
class TMusicLyricTelop;
class TMusicLyricTelopGroupItem;
class TMusicLyricTelopGroupListEx;
class TMusicLyricTelopLayout;
class TRTTIFormBounds;
class TSongData;

// The piano-roll strip of the timing preview: the song's notes over the
// shared layout (PaintLyricTelopPianoRollStrip). Nothing here is owned.
class TMusicLyricTelopPianoRollPreviewPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TMusicLyricTelopPianoRollPreviewPaintBox(QWidget* AOwner = nullptr);
  void SetLayout(const TMusicLyricTelopLayout* Value) { FLayout = Value; }
  void SetSongData(const TSongData* Value) { FSongData = Value; }
  int TrackIndex() const { return FTrackIndex; }
  // A different value repaints.
  void SetTrackIndex(int Value);
  // Raised after every resize, with the new size.
  std::function<void(QObject* Sender)> OnResize;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  const TMusicLyricTelopLayout* FLayout = nullptr;
  const TSongData* FSongData = nullptr;
  int FTrackIndex = -1;
  QImage FBuffer;
};

// The lyric strip of the timing preview: line extents, groups with their
// characters, ruby and scales (PaintLyricTelopLyricStrip). Nothing is owned.
class TMusicLyricTelopLyricPreviewPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TMusicLyricTelopLyricPreviewPaintBox(QWidget* AOwner = nullptr);
  void SetLayout(const TMusicLyricTelopLayout* Value) { FLayout = Value; }
  void SetSyncs(const TMusicLyricTelopGroupListEx* Value) { FSyncs = Value; }
  void SetLyricTelop(const TMusicLyricTelop* Value) { FLyricTelop = Value; }
  void SetSongData(const TSongData* Value) { FSongData = Value; }
  void SetSelectGroup(const TMusicLyricTelopGroupItem* Value) { FSelectGroup = Value; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  const TMusicLyricTelopLayout* FLayout = nullptr;
  const TMusicLyricTelopGroupListEx* FSyncs = nullptr;
  const TMusicLyricTelop* FLyricTelop = nullptr;
  const TSongData* FSongData = nullptr;
  const TMusicLyricTelopGroupItem* FSelectGroup = nullptr;
  QImage FBuffer;
};

// The sync page's second "プレビュー" window: the song's piano roll above a
// strip of the lyric timing, on one time axis, with key and time zoom and
// scroll bars. The bounds live in "LyricTelopPreviewWindow.ini" of the data
// sub-folder "Music". Closing only hides the window. Layout, song, document
// and group are not owned: the page that sets them clears them (or frees
// this window) before freeing them. User-interface thread only.
class TFormMusicLyricTelopPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMusicLyricTelopPreview(QWidget* AOwner = nullptr);
  ~TFormMusicLyricTelopPreview() override;

  void SetLayout(TMusicLyricTelopLayout* Value);
  // Also hands the document's Syncs to the lyric strip.
  void SetLyricTelop(TMusicLyricTelop* Value);
  void SetSongData(const TSongData* Value);
  void SetSelectGroup(const TMusicLyricTelopGroupItem* Value);
  // Moves the time scroll bar, which scrolls.
  void SetTickPosition(int Value);
  // The track shown; when the song has it with notes, the time scroll bar
  // reaches to the end of its last note.
  void SetTrackIndex(int Value);
  int TrackIndex() const { return FTrackIndex; }
  // Scrolls to the time scroll bar's position, centres the visible notes, repaints.
  void View();
  void PositionSave();

  void KeyZoomIn();
  void KeyZoomOut();
  void TimeZoomIn();
  void TimeZoomOut();

  TMusicLyricTelopPianoRollPreviewPaintBox* PianoRoll() const { return FPianoRoll; }
  TMusicLyricTelopLyricPreviewPaintBox* Lyric() const { return FLyric; }
  QScrollBar* ScrKey() const { return FScrKey; }
  QScrollBar* ScrTime() const { return FScrTime; }
  QPushButton* BtnKeyZoomIn() const { return FBtnKeyZoomIn; }
  QPushButton* BtnKeyZoomOut() const { return FBtnKeyZoomOut; }
  QPushButton* BtnTimeZoomIn() const { return FBtnTimeZoomIn; }
  QPushButton* BtnTimeZoomOut() const { return FBtnTimeZoomOut; }

  static constexpr int kClientWidth = 624;
  static constexpr int kClientHeight = 441;
  // The smallest client area a first placement cuts it to: a few keys and
  // beats over the lyric strip.
  static constexpr int kMinimumWidth = 320;
  static constexpr int kMinimumHeight = 240;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FormResize();
  void ScrKeyChange(int Position);
  void ScrTimeChange(int Position);
  void UpdateKeyRange();
  void RepaintStrips();

  std::unique_ptr<TRTTIFormBounds> FBound;
  const TSongData* FSongData = nullptr;
  int FTrackIndex = 0;
  TMusicLyricTelop* FLyricTelop = nullptr;
  TMusicLyricTelopLayout* FLayout = nullptr;
  QPointer<TMusicLyricTelopPianoRollPreviewPaintBox> FPianoRoll;
  TMusicLyricTelopLyricPreviewPaintBox* FLyric;
  const TMusicLyricTelopGroupItem* FSelectGroup = nullptr;
  QScrollBar* FScrKey;
  QScrollBar* FScrTime;
  QPushButton* FBtnKeyZoomIn;
  QPushButton* FBtnKeyZoomOut;
  QPushButton* FBtnTimeZoomIn;
  QPushButton* FBtnTimeZoomOut;
};
