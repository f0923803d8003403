/*
 * Times lyric captions against the notes of a chosen song track and lets the keyboard adjust the
 * result. ShowLyric fills the track list and runs a sync; a track change runs another. A click in
 * the line or group list sets the selection, and the arrow keys then walk the groups, change
 * lengths or shift times. Timing and row edits refresh the preview windows where they exist and
 * restart one delay timer, which saves the document when it runs out. The owner sets document,
 * song, layout and track file before ShowLyric, since these steps share them.
 */
#include "music/ui/framemusiclyrictelopsync.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/guardedcall.h"
#include "controls/toolbarpanelmanager.h"
#include "music/musiclyrictelop.h"
#include "music/musiclyricteloplayout.h"
#include "music/musiclyricteloprender.h"
#include "music/musiclyricteloptrack.h"
#include "music/songdata.h"
#include "music/songtracklist.h"
#include "music/ui/formmusiclyricteloppreview.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusiclyrictelopsynclists.h"

namespace {

// A line that keeps its own timing is shortened no further than this.
constexpr double kMinLineSec = 0.1;
constexpr double kLineStepSec = 0.1;
constexpr double kWordStepSec = 1.0;
constexpr int kTrackRowMargin = 4;

}  // namespace

TFrameMusicLyricTelopSync::TFrameMusicLyricTelopSync(QWidget* AOwner)
    : QWidget(AOwner),
      FTBarManager(std::make_unique<TToolBarPanelManager>()),
      FRender(std::make_unique<TMusicLyricTelopRender>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar1 = new QToolBar(this);
  FToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FTbNormal = FToolBar1->addAction(QStringLiteral("標準"));
  FTbDetail = FToolBar1->addAction(QStringLiteral("詳細"));
  layout->addWidget(FToolBar1);
  auto* panel1 = new QWidget(this);
  auto* row = new QHBoxLayout(panel1);
  // Off the window's edge, where the frame would cut into the first character.
  row->setContentsMargins(kTrackRowMargin, 2, kTrackRowMargin, 2);
  FPanel2 = new QLabel(QStringLiteral("トラック"), panel1);
  FPanel2->setMinimumWidth(FPanel2->fontMetrics().horizontalAdvance(FPanel2->text()) + 2 * kTrackRowMargin);
  row->addWidget(FPanel2);
  FCBoxTrack = new QComboBox(panel1);
  row->addWidget(FCBoxTrack, 1);
  layout->addWidget(panel1);
  FPanelLine = new QWidget(this);
  FPanelWord = new QWidget(this);
  for (QWidget* panel : {FPanelLine, FPanelWord}) {
    auto* fill = new QVBoxLayout(panel);
    fill->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel, 1);
  }
  FFrameLine = new TFrameMusicLyricTelopSyncLine(FPanelLine);
  FPanelLine->layout()->addWidget(FFrameLine);
  FFrameWord = new TFrameMusicLyricTelopSyncWord(FPanelWord);
  FPanelWord->layout()->addWidget(FFrameWord);
  FFrameLine->SetShortcuts(&FShortcuts);
  FFrameWord->SetShortcuts(&FShortcuts);

  FTimerDelay.setInterval(1000);
  FTimerDelay.setSingleShot(true);
  connect(&FTimerDelay, &QTimer::timeout, this,
          [this] { RunGuarded(QStringLiteral("LyricSync TimerDelayTimer"), [this] { TimerDelayTimer(); }); });
  connect(FCBoxTrack, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int Index) {
    if (FFillingTracks) return;
    RunGuarded(QStringLiteral("LyricSync cBoxTrackChange"), [this, Index] { TrackChange(Index); });
  });
  FFrameLine->OnListClick = [this](QObject*) { LineListClick(); };
  FFrameLine->OnDataChange = [this](QObject*) { RestartDelay(); };
  FFrameWord->OnListClick = [this](QObject*) { WordListClick(); };
  FTBarManager->OnChange = [this](QObject*, int Index) { InnerPageChange(Index); };
  BuildShortcuts();
}

// QWidget deletes the child frames after the members are gone, and the frames hold the address of
// FShortcuts and callbacks that capture this, so both are cleared first.
TFrameMusicLyricTelopSync::~TFrameMusicLyricTelopSync() {
  FTimerDelay.stop();
  FTBarManager->OnChange = nullptr;
  if (FFrameLine) {
    FFrameLine->SetShortcuts(nullptr);
    FFrameLine->OnListClick = nullptr;
    FFrameLine->OnDataChange = nullptr;
  }
  if (FFrameWord) {
    FFrameWord->SetShortcuts(nullptr);
    FFrameWord->OnListClick = nullptr;
  }
  // Both windows show what this page's members hold.
  if (FFormPreview) delete FFormPreview.data();
  if (FFormPiano) delete FFormPiano.data();
}

void TFrameMusicLyricTelopSync::BuildShortcuts() {
  FShortcuts.Add(Qt::Key_Left, Qt::NoModifier, [this] { SelectPrev(); });
  FShortcuts.Add(Qt::Key_Right, Qt::NoModifier, [this] { SelectNext(); });
  FShortcuts.Add(Qt::Key_Left, Qt::ControlModifier, [this] { ChangeScale(-1); });
  FShortcuts.Add(Qt::Key_Right, Qt::ControlModifier, [this] { ChangeScale(1); });
  FShortcuts.Add(Qt::Key_Left, Qt::ShiftModifier, [this] { MoveTime(-1); });
  FShortcuts.Add(Qt::Key_Right, Qt::ShiftModifier, [this] { MoveTime(1); });
  FShortcuts.Add(Qt::Key_F5, Qt::NoModifier, [this] { LyricReset(); });
  // Rows 0 to 4 get the keys 1 to 5. row is captured by value, as the loop variable is gone when a
  // key is pressed.
  for (int row = 0; row < 5; ++row) FShortcuts.Add(QChar(u'1' + row), [this, row] { SetRow(row, false); });
  FShortcuts.Add(QChar(u'+'), [this] { SetRow(1, true); });
  FShortcuts.Add(QChar(u'-'), [this] { SetRow(-1, true); });
}

// The selection points into the old document, so it is dropped before the new one is stored.
// Setting the same document again keeps it.
void TFrameMusicLyricTelopSync::SetLyricTelop(TMusicLyricTelop* Value) {
  if (Value != FLyricTelop) ResetSelection();
  FLyricTelop = Value;
  FTelopNote.SetLyricTelop(Value);
  FRender->SetLyricTelop(Value);
  if (FFormPiano) FFormPiano->SetLyricTelop(Value);
}

void TFrameMusicLyricTelopSync::SetSongData(const TSongData* Value) {
  FSongData = Value;
  FTelopNote.SetSongData(Value);
  if (FFrameLine) FFrameLine->SetSongData(Value);
  if (FFormPiano) FFormPiano->SetSongData(Value);
}

// An empty name, or a file that gives a negative track number, leaves the track unknown, and
// ShowLyric then falls back on the first track in the list.
void TFrameMusicLyricTelopSync::SetTrackFile(const QString& FileName) {
  FTrackFile = FileName;
  FTrackKnown = false;
  if (FileName.isEmpty()) return;
  TMusicLyricTelopTrack track;
  track.SetFilename(FileName);
  track.LoadFromFile();
  if (track.TrackIndex() < 0) return;
  FTrackIndex = track.TrackIndex();
  FTrackKnown = true;
  FTelopNote.SetTrackIndex(FTrackIndex);
}

void TFrameMusicLyricTelopSync::ResetSelection() {
  FSelectGroup = nullptr;
  FSelectLine = nullptr;
  FWordIndex = -1;
  if (FFormPiano) FFormPiano->SetSelectGroup(nullptr);
}

// The kept pointer may dangle after a change to the document, so it is compared by address and not
// dereferenced. Code acting on an earlier selection must use this result, not FSelectGroup.
TMusicLyricTelopGroupItem* TFrameMusicLyricTelopSync::SelectGroupValid() const {
  if (!FLyricTelop || !FSelectGroup) return nullptr;
  const TMusicLyricTelopGroupListEx& groups = FLyricTelop->Syncs();
  return std::find(groups.begin(), groups.end(), FSelectGroup) != groups.end() ? FSelectGroup : nullptr;
}

TMusicLyricTelopItem* TFrameMusicLyricTelopSync::SelectLineValid() const {
  if (!FLyricTelop || !FSelectLine) return nullptr;
  for (TMusicLyricTelopItem* line : FLyricTelop->Lines())
    if (line == FSelectLine) return line;
  return nullptr;
}

void TFrameMusicLyricTelopSync::ShowLyric() {
  FTBarManager->Clear();
  FTBarManager->Attach(FToolBar1);
  // InnerPageChange takes 0 for the line panel and 1 for the group panel, so they are added in
  // that order.
  FTBarManager->AddPanel(FPanelLine);
  FTBarManager->AddPanel(FPanelWord);

  // Adding the first item to an empty combo box moves its index from -1 to 0 and emits a change;
  // the flag keeps that from starting a sync halfway through the fill.
  FFillingTracks = true;
  FCBoxTrack->clear();
  int choice = 0;
  if (FSongData) {
    const TSongTrackList& tracks = FSongData->Tracks();
    for (int i = 0; i < tracks.Count(); ++i) {
      FCBoxTrack->addItem(tracks.GetTracks(i)->Caption(), tracks.GetTracks(i)->TrackIndex());
      // choice is a position in the box, while the item data holds the song's track number. With
      // tracks 2, 5 and 7, a remembered 5 gives choice 1; a remembered 4 matches none, so choice
      // stays 0 and track 2 is used.
      if (FTrackKnown && tracks.GetTracks(i)->TrackIndex() == FTrackIndex) choice = i;
    }
  }
  FFillingTracks = false;
  if (FCBoxTrack->count() == 0) {
    MakeLyricSync();
    return;
  }
  FFillingTracks = true;
  FCBoxTrack->setCurrentIndex(choice);
  FFillingTracks = false;
  UseTrack(FCBoxTrack->itemData(choice).toInt());
  MakeLyricSync();
}

void TFrameMusicLyricTelopSync::UseTrack(int TrackIndex) {
  // Worked out before the members are overwritten, so that choosing the track already known does
  // not write the side file again.
  const bool changed = !FTrackKnown || TrackIndex != FTrackIndex;
  FTrackIndex = TrackIndex;
  FTrackKnown = true;
  FTelopNote.SetTrackIndex(TrackIndex);
  // The timing preview takes a position in the track list, the note sync the track number, hence
  // IndexOfTrack.
  if (FFormPiano && FSongData) FFormPiano->SetTrackIndex(FSongData->Tracks().IndexOfTrack(TrackIndex));
  if (!changed || FTrackFile.isEmpty()) return;
  TMusicLyricTelopTrack track;
  track.SetFilename(FTrackFile);
  track.SetTrackIndex(TrackIndex);
  track.SaveToFile();
}

void TFrameMusicLyricTelopSync::TrackChange(int ComboIndex) {
  if (ComboIndex < 0) return;
  UseTrack(FCBoxTrack->itemData(ComboIndex).toInt());
  MakeLyricSync();
  RefreshPiano();
  RestartDelay();
}

void TFrameMusicLyricTelopSync::MakeLyricSync() {
  if (!FLyricTelop) return;
  if (FTrackKnown)
    FTelopNote.MakeLyricSync();
  else
    FLyricTelop->UpdateTime();
}

void TFrameMusicLyricTelopSync::InnerPageChange(int Index) {
  if (Index == 0 && FFrameLine) FFrameLine->ShowLyric(FLyricTelop);
  if (Index == 1 && FFrameWord) FFrameWord->ShowLyric(FLyricTelop);
}

// The page's setters reach the timing preview just while it exists, and SetLayout does not pass
// its value on, so everything is handed over again here before the windows show.
void TFrameMusicLyricTelopSync::PreviewShow() {
  if (!FFormPreview) FFormPreview = new TFormMusicPreview(this);
  if (!FFormPiano) FFormPiano = new TFormMusicLyricTelopPreview(this);
  FFormPreview->SetRender(FRender.get());
  if (FLyricTelop) FFormPreview->SetMaxSec(FLyricTelop->MaxSec());
  FFormPiano->SetLayout(FLayout);
  FFormPiano->SetLyricTelop(FLyricTelop);
  FFormPiano->SetSongData(FSongData);
  FFormPiano->SetSelectGroup(SelectGroupValid());
  if (FSongData && FTrackKnown) FFormPiano->SetTrackIndex(FSongData->Tracks().IndexOfTrack(FTrackIndex));
  FFormPreview->show();
  FFormPiano->show();
  FFormPreview->View();
  FFormPiano->View();
}

void TFrameMusicLyricTelopSync::PreviewHide() {
  if (FFormPreview) {
    FFormPreview->PositionSave();
    FFormPreview->hide();
  }
  if (FFormPiano) {
    FFormPiano->PositionSave();
    FFormPiano->hide();
  }
}

void TFrameMusicLyricTelopSync::RefreshPiano() {
  if (!FFormPiano) return;
  FFormPiano->SetSelectGroup(SelectGroupValid());
  FFormPiano->View();
}

void TFrameMusicLyricTelopSync::RefreshPreview() {
  if (!FFormPreview) return;
  if (FLyricTelop) FFormPreview->SetMaxSec(FLyricTelop->MaxSec());
  FFormPreview->View();
}

void TFrameMusicLyricTelopSync::RestartDelay() {
  FTimerDelay.stop();
  FTimerDelay.start();
}

void TFrameMusicLyricTelopSync::TimerDelayTimer() {
  FTimerDelay.stop();
  if (FLyricTelop && !FLyricTelop->Filename().isEmpty()) FLyricTelop->SaveToFile();
}

// An index out of range leaves the selection as it was. Index and pointer are set together, so the
// arrow keys and the edits work on the same group.
void TFrameMusicLyricTelopSync::SelectGroup(int Index) {
  if (!FLyricTelop || Index < 0 || Index >= FLyricTelop->Syncs().Count()) return;
  FWordIndex = Index;
  FSelectGroup = FLyricTelop->Syncs().GetGroups(Index);
  if (FFormPiano) {
    FFormPiano->SetSelectGroup(FSelectGroup);
    // Scrolls to one second before the group: a start of 5.0 s gives 4.0, and a start of 0.4 s is
    // held at 0.
    if (FLayout) FFormPiano->SetTickPosition(FLayout->SecToTick(std::max(0.0, FSelectGroup->StartSec() - 1)));
    FFormPiano->View();
  }
  if (FFormPreview) FFormPreview->SetPositionSec(FSelectGroup->StartSec());
}

// The line's first group stands for the line. Its position in Syncs is looked up because
// SelectGroup works with that index, not with a pointer.
void TFrameMusicLyricTelopSync::LineListClick() {
  FSelectLine = FFrameLine ? FFrameLine->LineAt(FFrameLine->ItemIndex()) : nullptr;
  if (!FSelectLine || FSelectLine->Groups().Count() == 0) return;
  const TMusicLyricTelopGroupListEx& groups = FLyricTelop->Syncs();
  const auto it = std::find(groups.begin(), groups.end(), FSelectLine->Groups().GetGroups(0));
  if (it != groups.end()) SelectGroup(int(it - groups.begin()));
}

// Clearing the line makes ChangeScale and MoveTime act on the group; otherwise a line clicked
// earlier would still take the edit.
void TFrameMusicLyricTelopSync::WordListClick() {
  FSelectLine = nullptr;
  if (FFrameWord) SelectGroup(FFrameWord->ItemIndex());
}

void TFrameMusicLyricTelopSync::SelectPrev() {
  if (FWordIndex > 0) SelectGroup(FWordIndex - 1);
}

// With nothing selected FWordIndex is -1, so this picks group 0, while SelectPrev does nothing.
void TFrameMusicLyricTelopSync::SelectNext() {
  if (FLyricTelop && FWordIndex + 1 < FLyricTelop->Syncs().Count()) SelectGroup(FWordIndex + 1);
}

// A selected line that follows no track has its own length, changed by 0.1 s a step: 2.0 s becomes
// 2.1. Otherwise the group's scale changes by 1, and the sync runs again to turn it into new
// times.
void TFrameMusicLyricTelopSync::ChangeScale(int Step) {
  TMusicLyricTelopGroupItem* group = SelectGroupValid();
  if (!group) return;
  TMusicLyricTelopItem* line = SelectLineValid();
  if (line && line->FollowsNoTrack()) {
    const double length = line->Len() + Step * kLineStepSec;
    line->SetLen(length < 0 ? kMinLineSec : length);
  } else {
    group->SetSyncScale(group->SyncScale() + Step);
    MakeLyricSync();
  }
  RefreshPiano();
  RestartDelay();
}

void TFrameMusicLyricTelopSync::MoveTime(int Step) {
  TMusicLyricTelopGroupItem* group = SelectGroupValid();
  if (!group) return;
  if (TMusicLyricTelopItem* line = SelectLineValid()) {
    line->MoveSec(Step * kLineStepSec);
  } else {
    for (TMusicLyricTelopWordItem* word : group->Lyrics()) {
      // The length is read before the start moves, so the word keeps it. With Step -1, a word at
      // 0.4 s of length 0.6 is held at 0 and ends at 0.6. A word of zero length moved from 3.0 by
      // +1 gets one second and runs from 4.0 to 5.0.
      const double length = word->Len() == 0 ? kWordStepSec : word->Len();
      word->SetStartSec(std::max(0.0, word->StartSec() + Step * kWordStepSec));
      word->SetEndSec(word->StartSec() + length);
    }
  }
  // Selecting the same group again moves both previews to its new start.
  SelectGroup(FWordIndex);
  if (FFrameWord) FFrameWord->ViewLyric();
  RestartDelay();
}

// The host's callback runs first and may free entries, so the selection is dropped right after it
// and before the timing preview is refreshed.
void TFrameMusicLyricTelopSync::LyricReset() {
  if (OnLyricReset) OnLyricReset(this);
  ResetSelection();
  // The lists are emptied, not refilled: showing the settings would put a
  // default style back into the emptied document.
  if (FFrameLine) FFrameLine->ShowLyric(nullptr);
  if (FFrameWord) FFrameWord->ShowLyric(nullptr);
  RefreshPiano();
}

// Works on the line focused in the line list, not on FSelectLine, so the keys act alike from
// either list. Key 3 sets row 2; the plus key then gives row 3.
void TFrameMusicLyricTelopSync::SetRow(int Value, bool Relative) {
  TMusicLyricTelopItem* line = FFrameLine ? FFrameLine->LineAt(FFrameLine->ItemIndex()) : nullptr;
  if (!line) return;
  line->SetRow(Relative ? line->Row() + Value : Value);
  line->SetMakedBitmap(false);
  RefreshPreview();
  RefreshPiano();
  RestartDelay();
}
