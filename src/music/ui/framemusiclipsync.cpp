/*
 * Edits a project's lip-sync entries: a list with its tool bar, a grid with the selected entry's
 * settings and a read-only line with the lyrics of its track. A selection travels from the list
 * box through ListClick and OnListClick to ShowItem, which fills the grid and the line. Changes in
 * the rows or in the grid save the list, and dragging from the list writes an alias file for the
 * selected entry. The entries belong to the outer frame while rows and grid only point at them, so
 * both are emptied before the entries go.
 */
#include "music/ui/framemusiclipsync.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/actionicons.h"
#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "controls/guardedcall.h"
#include "controls/listboxrows.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "host/alias/aliasmanager.h"
#include "music/aliasmanagerscriptsong.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "music/songtracklist.h"
#include "music/ui/unreadpagemessage.h"
#include "persistence/colorbgr.h"
#include "persistence/entryname.h"

namespace {

// Pictures of the action table (actionicons.h) the bar's buttons use.
constexpr int kImageUp = 0, kImageDown = 1, kImageAdd = 3, kImageCopy = 4, kImageDelete = 5;
constexpr int kTrackRowColor = 15780518;
constexpr int kTrackChoices = 100;

}  // namespace

TFrameListViewMusicLipSync::TFrameListViewMusicLipSync(QWidget* AOwner)
    : QWidget(AOwner),
      FPanelTool(new QWidget(this)),
      FListBox(new TListBoxRTTIEditColor<TMusicLipSyncItem>(this)),
      FDrag(new TDragShellFile(this)) {
  resize(640, 480);
  FPanelTool->hide();
  auto* bar = new QWidget(this);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->setSpacing(0);
  FTbNew = AddButton(bar, QStringLiteral("新規"), QString(), kImageAdd);
  FTbCopy = AddButton(bar, QStringLiteral("コピー"), QString(), kImageCopy);
  FTbDelete = AddButton(bar, QStringLiteral("削除"), QStringLiteral("削除する"), kImageDelete);
  barLayout->addSpacing(8);
  FTbUp = AddButton(bar, QStringLiteral("上へ"), QStringLiteral("上へ移動"), kImageUp);
  FTbDown = AddButton(bar, QStringLiteral("下へ"), QStringLiteral("下へ移動"), kImageDown);
  barLayout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPanelTool);
  layout->addWidget(bar);
  layout->addWidget(FListBox, 1);

  FListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FListBox->SetItemHeight(24);
  FListBox->SetMinItemCount(1);
  FListBox->SetDefaultCaption(QStringLiteral("新しい口パク（トーク）"));
  FListBox->OnDataChange = [this](QObject*) { Save(); };
  // While an operation changes the rows, the current row passes over rows
  // whose entries are being freed: the entry is reported once it is done.
  connect(FListBox.data(), &QListWidget::currentRowChanged, this, [this] {
    if (!FBusy) ListClick();
  });
  const auto operation = [this](const std::function<void()>& Proc) {
    // Proc is held by value because the button's handler outlives this constructor. An exception
    // also lowers FBusy and reports the current entry before it goes on to RunGuarded; otherwise
    // the list would stay mute for later selections.
    return [this, Proc] {
      RunGuarded(QStringLiteral("LipSyncList"), [&] {
        FBusy = true;
        try {
          Proc();
        } catch (...) {
          FBusy = false;
          ListClick();
          throw;
        }
        FBusy = false;
        ListClick();
      });
    };
  };
  connect(FTbNew, &QToolButton::clicked, this, operation([this] { FListBox->ItemNew(); }));
  connect(FTbCopy, &QToolButton::clicked, this, operation([this] { FListBox->ItemCopy(); }));
  connect(FTbDelete, &QToolButton::clicked, this, operation([this] { FListBox->ItemDelete(); }));
  connect(FTbUp, &QToolButton::clicked, this, operation([this] { FListBox->ItemUp(); }));
  connect(FTbDown, &QToolButton::clicked, this, operation([this] { FListBox->ItemDown(); }));

  // An item view gets its mouse events on the viewport, not on the list widget itself.
  FDrag->Attach(FListBox->viewport());
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) { DragRequest(FileNames); };
  // A button that would do nothing for the selection is not offered.
  connect(FListBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

TFrameListViewMusicLipSync::~TFrameListViewMusicLipSync() {
  // The list box goes after this frame's members: nothing may call back.
  if (FListBox) {
    FListBox->OnDataChange = nullptr;
    // Drops the row and the selection handlers together; rows removed during the list box's own
    // destruction could still signal.
    disconnect(FListBox, nullptr, this, nullptr);
  }
  if (FDrag) FDrag->OnDragRequest = nullptr;
}

QToolButton* TFrameListViewMusicLipSync::AddButton(QWidget* Bar, const QString& Caption, const QString& Hint,
                                                   int ImageIndex) {
  auto* button = new QToolButton(Bar);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setText(Caption);
  button->setToolTip(Hint);
  button->setIconSize(QSize(kActionIconSize, kActionIconSize));
  button->setIcon(QIcon(QPixmap::fromImage(DrawActionIcon(ImageIndex))));
  button->setMinimumSize(39, 54);
  // Bar must already have its layout; the order of the calls is the order of the buttons.
  Bar->layout()->addWidget(button);
  return button;
}

void TFrameListViewMusicLipSync::ShowList(TMusicLipSyncList* List) {
  FList = List;
  // Filling and selecting can each signal a row change; with the flag up the listener hears only
  // the single ListClick at the end, which also comes for a null or empty list.
  FBusy = true;
  FListBox->ShowList(List);
  if (FListBox->count() > 0) SetItemIndex(0);
  FBusy = false;
  ListClick();
}

void TFrameListViewMusicLipSync::ShowAddItem(TMusicLipSyncItem* Entry, int Index) {
  if (!Entry) return;
  // An index out of range appends: with 3 rows, -1 and 7 both become 3. Only a row is added; FList
  // is not touched.
  InsertObjectRow(*FListBox, Index < 0 || Index > FListBox->count() ? FListBox->count() : Index,
                  Entry->Caption(), Entry);
}

int TFrameListViewMusicLipSync::ItemIndex() const { return FListBox->SelectedIndex(); }

void TFrameListViewMusicLipSync::SetItemIndex(int Value) { SelectOnlyRow(*FListBox, Value); }

void TFrameListViewMusicLipSync::UpdateButtons() {
  if (!FListBox) return;
  const int index = ItemIndex(), count = FListBox->count();
  const auto enable = [](QToolButton* Button, bool Value) {
    if (Button) Button->setEnabled(Value);
  };
  enable(FTbNew, FList != nullptr);
  enable(FTbCopy, index >= 0);
  // The list keeps one entry at least: its last one cannot go.
  enable(FTbDelete, index >= 0 && count > 1);
  enable(FTbUp, index > 0);
  // In a list of 3, row 0 can only move down and row 2 only up. A negative index, meaning no
  // selection, leaves at most the button for a new entry enabled.
  enable(FTbDown, index >= 0 && index < count - 1);
}

void TFrameListViewMusicLipSync::ListClick() {
  UpdateButtons();
  TListBoxRTTIItem* entry = FListBox->RowItem(ItemIndex());
  setToolTip(entry ? FMusicFileName : QString());
  // The entry may be null when no row is selected; it is passed on, so the listener can clear what
  // it shows.
  if (OnListClick) OnListClick(this, static_cast<TMusicLipSyncItem*>(entry));
}

void TFrameListViewMusicLipSync::Save() {
  if (FList) FList->SaveToFile();
}

void TFrameListViewMusicLipSync::DragRequest(QStringList& FileNames) {
  auto* entry = static_cast<TMusicLipSyncItem*>(FListBox->RowItem(ItemIndex()));
  TAliasManager* manager = FAliasManager ? FAliasManager : GAliasManager.get();
  if (!entry || !manager) return;
  // The manager may be the shared global one, so its earlier content is cleared before this song
  // is added. The name is handed over only after the alias has been saved.
  manager->Clear();
  TAliasManagerScriptSong* song = AddSong(*manager);
  song->SetFileName(FMusicFileName);
  song->SetLipSync(entry);
  manager->SaveToAlias();
  FileNames.append(manager->FileName());
}

TFrameMusicLipSync::TFrameMusicLipSync(QWidget* AOwner)
    : QWidget(AOwner),
      FPanelList(new QWidget(this)),
      FSplitter(new QSplitter(Qt::Vertical, this)),
      FPanelLyric(new QWidget(this)),
      FEditLyric(new QLineEdit(FPanelLyric)),
      FPaneConfig(new TConfigPanel(this)),
      FFrameList(new TFrameListViewMusicLipSync(FPanelList)) {
  resize(527, 480);
  auto* listLayout = new QVBoxLayout(FPanelList);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(FFrameList);
  FPanelList->resize(FPanelList->width(), 145);
  FSplitter->setHandleWidth(6);
  FSplitter->addWidget(FPanelList);
  FSplitter->addWidget(FPaneConfig);
  FSplitter->setSizes({145, 288});
  FPanelLyric->setFixedHeight(41);
  auto* lyricLayout = new QVBoxLayout(FPanelLyric);
  lyricLayout->addWidget(FEditLyric);
  FEditLyric->setReadOnly(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FSplitter, 1);
  layout->addWidget(FPanelLyric);

  FFrameList->OnListClick = [this](QObject*, TMusicLipSyncItem* Entry) { ShowItem(Entry); };
  FPaneConfig->OnChange = [this](QObject*) { ConfigChange(); };
}

TFrameMusicLipSync::~TFrameMusicLipSync() {
  // The rows and the grid point into the list, which goes with this frame's
  // members, before the children.
  if (FFrameList) {
    // Cleared before the rows go, so that emptying the list box does not bring ShowItem into a
    // frame being destroyed.
    FFrameList->OnListClick = nullptr;
    if (FFrameList->ListBox()) FFrameList->ListBox()->ShowList(nullptr);
  }
  if (FPaneConfig) {
    FPaneConfig->OnChange = nullptr;
    FPaneConfig->ShowConfig(nullptr);
  }
}

void TFrameMusicLipSync::ShowList(const QString& ProjectFolder, TMusicProjectItem* Project,
                                  TSongData* SongData) {
  FSongData = SongData;
  FSongFileName = Project ? QFileInfo(Project->MusicFileName()).fileName() : QString();
  // Rows and grid point at the entries that Clear is about to drop, so both are emptied first.
  FFrameList->ListBox()->ShowList(nullptr);
  FPaneConfig->ShowConfig(nullptr);
  FLipSyncs.Clear();
  FLipSyncs.SetFilename(QString());
  if (Project && IsPlainEntryName(Project->FolderName()) && !ProjectFolder.isEmpty()) {
    const QString folder = ProjectFolder.endsWith(u'/') ? ProjectFolder : ProjectFolder + u'/';
    FLipSyncs.SetFilename(folder + Project->FolderName() + u'/' + kMusicLipSyncFile);
    FLipSyncs.LoadFromFile();
  }
  // A project without stored entries gets one, matching the list box's minimum of one row; no save
  // is requested for it here.
  if (Project && FLipSyncs.Count() == 0) FLipSyncs.AddNew()->SetCaption(QStringLiteral("新しい同期データ"));

  TListViewRTTI* grid = FPaneConfig->ListView();
  TListViewRowItem* row = grid->AddCaption(QStringLiteral("TrackIndex"), QStringLiteral("トラック"),
                                           QStringLiteral("同期トラックを設定"), ColorFromBGR(kTrackRowColor),
                                           EditIdComboBoxObject);
  // Showing another project runs this again; without the clearing, a row handed back by AddCaption
  // would collect a further 100 choices.
  row->Strings.clear();
  for (int i = 0; i < kTrackChoices; ++i) row->Strings.append({QStringLiteral("トラック %1").arg(i), i});

  // Set before ShowList, which ends in ListClick and takes the tool tip from this name. That same
  // call shows the first entry through ShowItem, so FSongData and FSongFileName have to be set by
  // then too.
  FFrameList->SetMusicFileName(Project ? Project->GetMusicIniFile() : QString());
  FFrameList->ShowList(&FLipSyncs);
}

void TFrameMusicLipSync::ShowItem(TMusicLipSyncItem* Entry) {
  FPaneConfig->ShowConfig(Entry);
  FEditLyric->clear();
  FEditLyric->setPlaceholderText(QString());
  if (!Entry || !FSongData) return;
  // An empty line says why it is empty: an entry's track need not exist in
  // the song (a new entry follows track 1, and a UST has only track 0).
  const TSongTrackList& tracks = FSongData->Tracks();
  // Entries store a track's number, not its place in the list. With tracks numbered 0, 2 and 3,
  // number 2 is found at place 1, while number 1 gives a negative result and the message that
  // lists the three present.
  const int track = tracks.IndexOfTrack(Entry->TrackIndex());
  // Tested before the missing track, so a song without notes gets this broader reason whichever
  // track is chosen.
  if (!FSongData->HasNoteOns() && !FSongFileName.isEmpty()) {
    FEditLyric->setPlaceholderText(SongWithoutNotesMessage(FSongFileName));
    return;
  }
  if (track < 0) {
    QStringList present;
    for (int i = 0; i < tracks.Count(); ++i) present << QString::number(tracks.GetTracks(i)->TrackIndex());
    FEditLyric->setPlaceholderText(
        present.isEmpty() ? QStringLiteral("この曲にはトラックがありません。")
                          : QStringLiteral("この曲にトラック %1 はありません（あるトラック：%2）。")
                                .arg(Entry->TrackIndex())
                                .arg(present.join(u'、')));
    return;
  }
  QString lyrics;
  for (const TSongNoteItem* note : tracks.GetTracks(track)->Notes()) lyrics += note->Lyric();
  FEditLyric->setText(lyrics);
  if (lyrics.isEmpty())
    FEditLyric->setPlaceholderText(
        QStringLiteral("トラック %1 には歌詞がありません。").arg(Entry->TrackIndex()));
}

void TFrameMusicLipSync::ConfigChange() {
  // The edit may have changed the track, so the entry is shown again to refresh the lyric line.
  // The cast holds because this frame gives the grid only lip-sync entries or null.
  FLipSyncs.SaveToFile();
  ShowItem(static_cast<TMusicLipSyncItem*>(FPaneConfig->Config()));
}
