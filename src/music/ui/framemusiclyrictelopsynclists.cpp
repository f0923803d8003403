/*
 * Builds the two lists and the settings grids through which lyric lines and their timed groups are
 * shown and matched to song tracks. Rows hold only text. A row number is turned into a line or
 * group through the document pointer kept by the last ShowLyric, with bounds checked at each
 * lookup. Clicks and edits travel outwards through std::function callbacks, while key presses pass
 * first through an event filter sitting on each list. Widgets are held in QPointers, so most
 * methods do nothing once their widget is gone, and the destructors cut callbacks and shortcut
 * tables before Qt deletes the child widgets.
 */
#include "music/ui/framemusiclyrictelopsynclists.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLocale>
#include <QSplitter>
#include <QVBoxLayout>

#include "controls/configpanel.h"
#include "controls/guardedcall.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewex.h"
#include "controls/listviewrtti.h"
#include "controls/popupmenubuilder.h"
#include "controls/shortcutaction.h"
#include "music/musiclyrictelop.h"
#include "music/songdata.h"
#include "music/songtracklist.h"
#include "persistence/colorbgr.h"

// Uses the default QLocale, so 0.1 reads "0,1" where the decimal separator is a comma. The result
// is for display, not for storing in a file.
QString LyricTelopSecText(double Sec) { return QLocale().toString(Sec, 'g', QLocale::FloatingPointShortest); }

// Returning true ends the delivery of the key, so the list does not also act on it. handled stays
// false unless the table reports the key as used, and then the list handles it as usual.
bool TLyricTelopShortcutFilter::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress || !FShortcuts) return QObject::eventFilter(Watched, Event);
  bool handled = false;
  RunGuarded(QStringLiteral("LyricTelopSync Key"),
             [&] { handled = FShortcuts->HandleKeyEvent(static_cast<QKeyEvent*>(Event)); });
  return handled;
}

namespace {

// PName is the key by which the row can be found again through RTTINames, so it must stay as it is
// when a caption is reworded.
void AddRow(TConfigPanel& Panel, const char* PName, const char* Caption, const char* Hint, int EditType) {
  Panel.ListView()->AddCaption(QString::fromUtf8(PName), QString::fromUtf8(Caption), QString::fromUtf8(Hint),
                               ColorFromBGR(kLyricTelopConfigCaptionColor), EditType);
}

}  // namespace

TFrameMusicLyricTelopConfig::TFrameMusicLyricTelopConfig(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter1 = new QSplitter(Qt::Vertical, this);
  layout->addWidget(splitter1);
  FPaneStyle = new TConfigPanel(splitter1);
  FPaneStyle->setMinimumHeight(96);
  FPaneRow = new TConfigPanel(splitter1);
  splitter1->addWidget(FPaneStyle);
  splitter1->addWidget(FPaneRow);

  AddRow(*FPaneStyle, "FontName", "フォント名", "使用フォントを設定", EditIdComboBoxStr);
  AddRow(*FPaneStyle, "ColorBefore", "変更前文字色", "音楽に合わせて色を変える前の色を設定",
         EditIdComboBoxColor);
  AddRow(*FPaneStyle, "ColorAfter", "変更後文字色", "音楽に合わせて色を変えた後の色を設定",
         EditIdComboBoxColor);
  AddRow(*FPaneStyle, "SizeLyric", "歌詞サイズ", "", EditIdText);
  AddRow(*FPaneStyle, "SizeRubi", "ルビサイズ", "", EditIdText);
  // The lookup relies on the FontName row having been added above.
  TListViewRowItem* font = FPaneStyle->ListView()->RTTINames(QStringLiteral("FontName"));
  for (const QString& family : QFontDatabase::families()) font->Strings.append({family, 0});
  AddRow(*FPaneRow, "RowHeight", "行間", "", EditIdText);
  AddRow(*FPaneRow, "StartOffset", "事前表示時間", "", EditIdText);
  AddRow(*FPaneRow, "EndOffset", "事後待機時間", "", EditIdText);

  // Both grids report through the one OnChange with this frame as sender, so a listener cannot
  // tell from the call which grid was edited. OnChange is tested at the time of the edit and may
  // therefore be set after construction.
  for (TConfigPanel* pane : {FPaneStyle.data(), FPaneRow.data()})
    pane->OnChange = [this](QObject*) {
      if (OnChange) OnChange(this);
    };
}

TFrameMusicLyricTelopConfig::~TFrameMusicLyricTelopConfig() {
  for (TConfigPanel* pane : {FPaneStyle.data(), FPaneRow.data()}) {
    if (!pane) continue;
    // The panels are deleted only after this body and after the OnChange member is gone. Their
    // callback captures this, so it is removed first, before ShowConfig(nullptr) makes them let go
    // of the document's objects.
    pane->OnChange = nullptr;
    pane->ShowConfig(nullptr);
  }
}

void TFrameMusicLyricTelopConfig::ShowConfig(TMusicLyricTelop* Document) {
  if (!FPaneStyle || !FPaneRow) return;
  if (!Document) {
    FPaneStyle->ShowConfig(nullptr);
    FPaneRow->ShowConfig(nullptr);
    return;
  }
  TMusicLyricTelopConfigStyle* style = Document->Styles().StyleOrFirst(0);
  // Must come before the grid is filled, so that it shows the name. This writes to the document
  // itself, yet OnChange is not called here.
  if (style->FontName().isEmpty()) style->SetFontName(font().family());
  FPaneStyle->ShowConfig(style);
  FPaneRow->ShowConfig(Document->Rows().RowOrFirst(0));
}

TFrameMusicLyricTelopSyncLine::TFrameMusicLyricTelopSyncLine(QWidget* AOwner)
    : QWidget(AOwner), FPopup(new TPopupMenuBuilder(this)), FKeys(new TLyricTelopShortcutFilter(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FLBoxLyric = new QListWidget(this);
  FLBoxLyric->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Without this policy Qt does not emit customContextMenuRequested, which opens the track popup
  // below.
  FLBoxLyric->setContextMenuPolicy(Qt::CustomContextMenu);
  FLBoxLyric->installEventFilter(FKeys);
  layout->addWidget(FLBoxLyric, 1);
  FFrameConfig = new TFrameMusicLyricTelopConfig(this);
  FFrameConfig->setFixedHeight(280);
  layout->addWidget(FFrameConfig);

  // itemClicked comes from the mouse only; moving with the keys or calling SetItemIndex does not
  // reach OnListClick.
  connect(FLBoxLyric, &QListWidget::itemClicked, this, [this] {
    if (OnListClick) RunGuarded(QStringLiteral("SyncLine ListClick"), [this] { OnListClick(this); });
  });
  connect(FLBoxLyric, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
    RunGuarded(QStringLiteral("SyncLine Popup"), [this, Pos] {
      if (!FSongData || !FLBoxLyric) return;
      // Rebuilt at each opening, so the entries match the song's tracks at that moment.
      BuildPopup();
      // Qt gives the position of a scroll area's context menu in viewport coordinates, hence the
      // mapping from the viewport and not from the list.
      FPopup->popup(FLBoxLyric->viewport()->mapToGlobal(Pos));
    });
  });
  FFrameConfig->OnChange = [this](QObject*) {
    if (OnConfigChange) OnConfigChange(this);
  };
}

TFrameMusicLyricTelopSyncLine::~TFrameMusicLyricTelopSyncLine() {
  // The filter is a child object and lives on until the base destructor deletes it, so it drops
  // the table it does not own now.
  FKeys->SetShortcuts(nullptr);
  if (FFrameConfig) {
    FFrameConfig->OnChange = nullptr;
    FFrameConfig->ShowConfig(nullptr);
  }
}

void TFrameMusicLyricTelopSyncLine::SetShortcuts(TShortcutAction* Value) { FKeys->SetShortcuts(Value); }

void TFrameMusicLyricTelopSyncLine::ShowLyric(TMusicLyricTelop* Document) {
  FLyricTelop = Document;
  if (!FLBoxLyric) return;
  // Clearing also drops the selection and the current row. A caller that wants to keep its place
  // reads ItemIndex before and sets it again afterwards.
  FLBoxLyric->clear();
  if (Document)
    for (const TMusicLyricTelopItem* line : Document->Lines()) FLBoxLyric->addItem(line->Lyric());
  if (FFrameConfig) FFrameConfig->ShowConfig(Document);
}

int TFrameMusicLyricTelopSyncLine::ItemIndex() const { return FLBoxLyric ? FLBoxLyric->currentRow() : -1; }

void TFrameMusicLyricTelopSyncLine::SetItemIndex(int Value) {
  if (FLBoxLyric) FLBoxLyric->setCurrentRow(Value);
}

bool TFrameMusicLyricTelopSyncLine::IsListSelect(int Index) const {
  if (!FLBoxLyric || Index < 0 || Index >= FLBoxLyric->count()) return false;
  // The current row counts even when it is not selected: with rows 1 and 3 selected and row 5
  // current, all three are accepted.
  return FLBoxLyric->item(Index)->isSelected() || Index == FLBoxLyric->currentRow();
}

TMusicLyricTelopItem* TFrameMusicLyricTelopSyncLine::LineAt(int Index) const {
  if (!FLyricTelop || !FLBoxLyric || Index < 0 || Index >= FLBoxLyric->count()) return nullptr;
  // The document may have lost lines since the list was filled. With 5 entries and 3 lines left,
  // index 4 passes the check above and gives null here.
  if (Index >= FLyricTelop->Lines().Count()) return nullptr;
  return FLyricTelop->Lines().GetLines(Index);
}

void TFrameMusicLyricTelopSyncLine::BuildPopup() {
  FPopup->Clear();
  if (!FSongData) return;
  // The tag of each entry is the value handed to SetTrackOfSelection. A song with two tracks gives
  // the tags -1, 0 and 1.
  auto choose = [this](QAction* Item) { SetTrackOfSelection(MenuItemTag(Item)); };
  FPopup->AddMenuItem(QStringLiteral("同期しない"), -1, choose);
  const TSongTrackList& tracks = FSongData->Tracks();
  for (int i = 0; i < tracks.Count(); ++i) FPopup->AddMenuItem(tracks.GetTracks(i)->Caption(), i, choose);
}

void TFrameMusicLyricTelopSyncLine::SetTrackOfSelection(int Value) {
  if (!FLBoxLyric) return;
  for (int i = 0; i < FLBoxLyric->count(); ++i) {
    TMusicLyricTelopItem* line = IsListSelect(i) ? LineAt(i) : nullptr;
    if (!line) continue;
    line->SetTrackIndex(Value);
    line->SetAnimeStyle(0);
    // Only lines taken off their track go on to have their times reset; a line without groups
    // stops here because GetGroups(0) below needs one.
    if (Value != TMusicLyricTelopItem::NoTrack || line->Groups().Count() == 0) continue;
    // The line's outer times become 0.1 and 1.0 while the inner ones stay. With three groups, the
    // first gets the start and the third the end; a single group gets both.
    line->Groups().GetGroups(0)->SetStartSec(0.1);
    line->Groups().GetGroups(line->Groups().Count() - 1)->SetEndSec(1.0);
    for (TMusicLyricTelopGroupItem* group : line->Groups()) group->SetSyncScale(0);
  }
  // Called once after the whole selection, not per line, and also when no line was changed.
  if (OnDataChange) OnDataChange(this);
}

TFrameMusicLyricTelopSyncWord::TFrameMusicLyricTelopSyncWord(QWidget* AOwner)
    : QWidget(AOwner), FKeys(new TLyricTelopShortcutFilter(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FListView = new TListViewEx(this);
  FListView->SetViewStyle(TViewStyle::vsReport);
  FListView->SetReadOnly(true);
  FListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FListView->AddColumn(QStringLiteral("歌詞"), 80);
  FListView->AddColumn(QStringLiteral("同期"), 80);
  FListView->AddColumn(QStringLiteral("開始"), 100);
  FListView->AddColumn(QStringLiteral("終了"), 100);
  FListView->installEventFilter(FKeys);
  layout->addWidget(FListView, 1);
  FLBoxDetail = new QListWidget(this);
  // Hidden, but still filled in step with the list view, one entry per row.
  FLBoxDetail->hide();
  layout->addWidget(FLBoxDetail);
  connect(FListView, &QAbstractItemView::clicked, this, [this] {
    if (OnListClick) RunGuarded(QStringLiteral("SyncWord ListClick"), [this] { OnListClick(this); });
  });
}

TFrameMusicLyricTelopSyncWord::~TFrameMusicLyricTelopSyncWord() { FKeys->SetShortcuts(nullptr); }

void TFrameMusicLyricTelopSyncWord::SetShortcuts(TShortcutAction* Value) { FKeys->SetShortcuts(Value); }

void TFrameMusicLyricTelopSyncWord::ShowLyric(TMusicLyricTelop* Document) {
  FLyricTelop = Document;
  if (!FListView || !FLBoxDetail) return;
  FListView->Clear();
  FLBoxDetail->clear();
  if (!Document) return;
  const TMusicLyricTelopGroupListEx& groups = Document->Syncs();
  for (int i = 0; i < groups.Count(); ++i) {
    FListView->Items()->Add();
    // SetRowTexts writes sub items 0 to 2, so the three must exist first. The detail entry is
    // added before it too, since SetRowTexts skips an index the detail list does not have.
    FListView->Items()->EnsureSubItems(i, 3);
    FLBoxDetail->addItem(QString());
    SetRowTexts(i, *groups.GetGroups(i));
  }
}

void TFrameMusicLyricTelopSyncWord::ViewLyric() {
  if (!FLyricTelop || !FListView) return;
  const TMusicLyricTelopGroupListEx& groups = FLyricTelop->Syncs();
  // Rows are neither added nor removed here, which leaves the focused row in place. If the number
  // of groups has changed, only the shared part is rewritten, and ShowLyric is needed to bring the
  // rows back in line.
  const int count = std::min(FListView->Items()->Count(), groups.Count());
  for (int i = 0; i < count; ++i) SetRowTexts(i, *groups.GetGroups(i));
}

// Sub item 0 is the second column, as the caption fills the first. A group "la" with scale 2 from
// 0.5 to 1.25 gives the detail text "la (2) [0.5][1.25]" where the decimal separator is a point.
// The scale does not follow the user's number format; the times do.
void TFrameMusicLyricTelopSyncWord::SetRowTexts(int Index, const TMusicLyricTelopGroupItem& Group) {
  TListViewItems* items = FListView->Items();
  const QString scale = QString::number(Group.SyncScale());
  const QString start = LyricTelopSecText(Group.StartSec());
  const QString end = LyricTelopSecText(Group.EndSec());
  items->SetCaption(Index, Group.Lyric());
  items->SetSubItem(Index, 0, scale);
  items->SetSubItem(Index, 1, start);
  items->SetSubItem(Index, 2, end);
  if (FLBoxDetail && Index < FLBoxDetail->count())
    FLBoxDetail->item(Index)->setText(Group.Lyric() + QStringLiteral(" (") + scale + QStringLiteral(") [") +
                                      start + QStringLiteral("][") + end + u']');
}

int TFrameMusicLyricTelopSyncWord::ItemIndex() const { return FListView ? FListView->ItemIndex() : -1; }

void TFrameMusicLyricTelopSyncWord::SetItemIndex(int Value) {
  if (FListView) FListView->SetItemIndex(Value);
}

TMusicLyricTelopGroupItem* TFrameMusicLyricTelopSyncWord::GetGroups() const {
  // The index is -1 without a focused row or list view. It is checked against Syncs at each call,
  // because the document can shrink while the rows stay.
  const int index = ItemIndex();
  if (!FLyricTelop || index < 0 || index >= FLyricTelop->Syncs().Count()) return nullptr;
  return FLyricTelop->Syncs().GetGroups(index);
}
