#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/shortcutaction.h"
#include "music/musiclyrictelopnote.h"
#include "music/ui/formmusiclyricteloppreview.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusiclyrictelopsynclists.h"

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class TMusicLyricTelop;
class TMusicLyricTelopGroupItem;
class TMusicLyricTelopItem;
class TMusicLyricTelopLayout;
class TMusicLyricTelopRender;
class TSongData;
class TToolBarPanelManager;

// The sync page of the lyric captions: the song track whose notes time the
// captions, the line and group lists walked with the keyboard (one shortcut
// table for both), the caption preview and the timing preview. Timing edits
// are saved 1000 ms after the last one. The selected group and line are held
// as pointers into the document and checked against it before every use, so
// a merge or a reset of the document never leaves the page using a freed
// one. Document, song and layout are not owned; the owner sets them before
// showing the page and clears or outlives them. User-interface thread only.
class TFrameMusicLyricTelopSync : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopSync(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelopSync() override;

  // Also given to the note sync and the renderer; forgets the selection.
  void SetLyricTelop(TMusicLyricTelop* Value);
  // Also given to the note sync and the line list.
  void SetSongData(const TSongData* Value);
  void SetLayout(TMusicLyricTelopLayout* Value) { FLayout = Value; }
  // The project's side file naming the track the captions follow; the
  // remembered track is taken from it, and a chosen track is written to it.
  // Empty: nothing is remembered.
  void SetTrackFile(const QString& FileName);

  // Shows the line list, refills the track list and syncs to the remembered
  // track (the first track when none is remembered or the song lacks it).
  void ShowLyric();
  void PreviewShow();
  void PreviewHide();
  // One sync run with the chosen track; before a track is known only the
  // groups' times are spread over their characters.
  void MakeLyricSync();
  // Forgets the selected group and line.
  void ResetSelection();

  // The keyboard's actions (also reachable through the shortcut table).
  void SelectPrev();
  void SelectNext();
  // Ctrl+arrow: Step -1 or +1.
  void ChangeScale(int Step);
  // Shift+arrow: Step -1 or +1.
  void MoveTime(int Step);
  void LyricReset();
  // Row of the line focused in the line list: set to Value, or moved by
  // Step when Relative.
  void SetRow(int Value, bool Relative);
  // Selects group Index of the document's Syncs.
  void SelectGroup(int Index);
  void TrackChange(int ComboIndex);

  // The selected group and line when they are still in the document.
  TMusicLyricTelopGroupItem* SelectGroupValid() const;
  TMusicLyricTelopItem* SelectLineValid() const;
  int WordIndex() const { return FWordIndex; }
  // The song's track number the note sync uses; -1 before one is known.
  int TrackIndex() const { return FTrackKnown ? FTrackIndex : -1; }

  TShortcutAction& Shortcuts() { return FShortcuts; }
  TFrameMusicLyricTelopSyncLine* FrameLine() const { return FFrameLine; }
  TFrameMusicLyricTelopSyncWord* FrameWord() const { return FFrameWord; }
  QComboBox* CBoxTrack() const { return FCBoxTrack; }
  QLabel* Panel2() const { return FPanel2; }
  QToolBar* ToolBar1() const { return FToolBar1; }
  QTimer* TimerDelay() { return &FTimerDelay; }
  TFormMusicPreview* FormPreview() const { return FFormPreview; }
  TFormMusicLyricTelopPreview* FormPiano() const { return FFormPiano; }
  TMusicLyricTelopRender* Render() const { return FRender.get(); }

  std::function<void(QObject* Sender)> OnLyricReset;
  std::function<void(QObject* Sender, double Sec)> OnSecChange;

 private:
  void BuildShortcuts();
  void LineListClick();
  void WordListClick();
  void InnerPageChange(int Index);
  void RestartDelay();
  void TimerDelayTimer();
  void RefreshPiano();
  void RefreshPreview();
  void UseTrack(int TrackIndex);

  QToolBar* FToolBar1;
  QAction* FTbNormal;
  QAction* FTbDetail;
  QLabel* FPanel2;  // "トラック"
  QComboBox* FCBoxTrack;
  QWidget* FPanelLine;
  QWidget* FPanelWord;
  QTimer FTimerDelay;
  QPointer<TFrameMusicLyricTelopSyncLine> FFrameLine;
  QPointer<TFrameMusicLyricTelopSyncWord> FFrameWord;
  QPointer<TFormMusicPreview> FFormPreview;
  QPointer<TFormMusicLyricTelopPreview> FFormPiano;
  TShortcutAction FShortcuts;
  std::unique_ptr<TToolBarPanelManager> FTBarManager;
  TMusicLyricTelopNote FTelopNote;
  std::unique_ptr<TMusicLyricTelopRender> FRender;
  TMusicLyricTelopLayout* FLayout = nullptr;
  TMusicLyricTelop* FLyricTelop = nullptr;
  const TSongData* FSongData = nullptr;
  QString FTrackFile;
  int FTrackIndex = 0;
  bool FTrackKnown = false;
  bool FFillingTracks = false;
  int FWordIndex = -1;
  TMusicLyricTelopGroupItem* FSelectGroup = nullptr;
  TMusicLyricTelopItem* FSelectLine = nullptr;
};
