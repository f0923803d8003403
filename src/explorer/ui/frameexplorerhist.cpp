/*
 * Shows the history as rows and turns clicks, keys and buttons into changes of the list and events
 * for the window. Row i stands for entry i, so each move or delete is made in both the list box
 * and FHists, which the page only borrows. User actions start from SelectedEntry, which gives -1
 * unless the row is current, selected and backed by an entry. Events can lead to changes in the
 * history, so code that goes on after one checks its row again. ShowList, SetSelectFolder and
 * PressStyle raise no events, which lets the window call them from its own handlers without a
 * loop.
 */
#include "explorer/ui/frameexplorerhist.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QActionGroup>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/celldialogs.h"
#include "controls/formconfirmdialog.h"
#include "controls/guardedcall.h"
#include "controls/rowswatch.h"
#include "explorer/explorerhistlist.h"
#include "explorer/ui/explorericons.h"
#include "explorer/ui/explorertoolbar.h"
#include "explorer/ui/listboxexplorerhist.h"

namespace {

constexpr int kRowHeight = 24;
constexpr int kStyleIconSize = 24;

// The text of a row: the last path part of the entry's Name.
QString RowText(const QString& Name) {
  // Closing slashes go first, or the last part would be empty: "D:/data/Pictures/" gives
  // "Pictures". A lone "/" is kept by the size test and comes back whole, since its last part is
  // empty.
  QString name = Name;
  while (name.size() > 1 && name.endsWith(u'/')) name.chop(1);
  const QString last = name.section(u'/', -1);
  return last.isEmpty() ? name : last;
}

// Passes the list box's keys to the page's shortcut table before the list
// box sees them: Qt's list moves the selection on Ctrl+Up itself.
class TKeyForwarder : public QObject {
 public:
  // The table belongs to the page and is only referred to; the filter is a child of the object it
  // is made with.
  TKeyForwarder(QObject* Parent, TShortcutAction& Shortcuts) : QObject(Parent), FShortcuts(Shortcuts) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    // Stays false unless the table took the key, and then the list box handles it as usual; true
    // ends the event here.
    bool handled = false;
    RunGuarded(QStringLiteral("Explorer history key"),
               [&] { handled = FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event)); });
    return handled;
  }

 private:
  TShortcutAction& FShortcuts;
};

}  // namespace

TFrameExplorerHist::TFrameExplorerHist(QWidget* AOwner)
    : QWidget(AOwner), FToolBar(new QToolBar(this)), FDialogs(&DefaultCellDialogs()) {
  setObjectName(QStringLiteral("FrameExplorerHist"));
  FToolBar->setObjectName(QStringLiteral("ToolBar1"));
  SetupExplorerToolBar(*FToolBar);
  FtbFolderOpen = AddButton(QStringLiteral("開く"), QString(), DrawExplorerIcon(TExplorerIcon::eiFolderOpen));
  FtbDelete = AddButton(QStringLiteral("削除"), QStringLiteral("履歴から削除"),
                        DrawExplorerIcon(TExplorerIcon::eiDelete));
  FtbUp =
      AddButton(QStringLiteral("上へ"), QStringLiteral("上へ移動"), DrawExplorerIcon(TExplorerIcon::eiUp));
  FtbDown =
      AddButton(QStringLiteral("下へ"), QStringLiteral("下へ移動"), DrawExplorerIcon(TExplorerIcon::eiDown));
  FToolBar->addSeparator();
  FtbNon = AddButton(QStringLiteral("一般"), QString(), DrawExplorerIcon(TExplorerIcon::eiNormal));
  FtbAlias = AddButton(QStringLiteral("Alias"), QString(), DrawExplorerIcon(TExplorerIcon::eiAlias));
  FtbSound = AddButton(QStringLiteral("音声"), QString(), DrawExplorerIcon(TExplorerIcon::eiSound));
  FtbPicture = AddButton(QStringLiteral("画像"), QString(), DrawExplorerIcon(TExplorerIcon::eiPicture));
  FStyleGroup = new QActionGroup(this);
  // Optional, because PressStyle(-1) must be able to leave no button pressed; the plain exclusive
  // policy would hold on to one. It also lets a click release the pressed button, which StyleClick
  // puts right.
  FStyleGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  // The buttons stand in another order than the style numbers, so each one carries its number as
  // data, which PressedStyle reads back.
  const std::pair<QAction*, int> styles[] = {{FtbNon, 0}, {FtbAlias, 3}, {FtbSound, 2}, {FtbPicture, 1}};
  for (const auto& [button, style] : styles) {
    button->setCheckable(true);
    button->setData(style);
    FStyleGroup->addAction(button);
    // triggered comes from the user and not from setChecked, so PressStyle never leads back here.
    // The number is copied into the lambda because the loop variable ends with the loop.
    connect(button, &QAction::triggered, this, [this, style = style] {
      RunGuarded(QStringLiteral("Explorer style"), [&] { StyleClick(style); });
    });
  }
  connect(FtbFolderOpen, &QAction::triggered, this,
          [this] { RunGuarded(QStringLiteral("Explorer folder open"), [this] { FolderOpenClick(); }); });
  connect(FtbDelete, &QAction::triggered, this,
          [this] { RunGuarded(QStringLiteral("Explorer history delete"), [this] { ItemDelete(); }); });
  connect(FtbUp, &QAction::triggered, this,
          [this] { RunGuarded(QStringLiteral("Explorer history up"), [this] { ItemUp(); }); });
  connect(FtbDown, &QAction::triggered, this,
          [this] { RunGuarded(QStringLiteral("Explorer history down"), [this] { ItemDown(); }); });

  FListBox = new TListBoxExplorerHist(this);
  FListBox->setObjectName(QStringLiteral("ListBoxExplorerHist"));
  FListBox->SetItemHeight(kRowHeight);
  // Rows are drawn cut to the width; a scroll bar would only hide a row.
  FListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The pictures begin with style 1, so the one for style s is at index s - 1; style 0 has none in
  // this list.
  QList<QImage> icons;
  for (int style = 1; style <= 3; ++style)
    icons << ExplorerStyleIcon(style).scaled(kStyleIconSize, kStyleIconSize, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
  FListBox->SetImageList(icons);
  // clicked also comes for the row that is already current, so a second click reports its folder
  // again; moving through the rows by keyboard does not.
  connect(FListBox, &QAbstractItemView::clicked, this,
          [this] { RunGuarded(QStringLiteral("Explorer history click"), [this] { ListClick(); }); });
  connect(FListBox, &QAbstractItemView::doubleClicked, this, [this] {
    RunGuarded(QStringLiteral("Explorer history rename"), [this] {
      if (SelectedEntry() >= 0) FListBox->BeginEdit(SelectedEntry());
    });
  });
  // The history can be replaced or shortened while the text is being edited, so the index is
  // checked before use.
  FListBox->OnEdited = [this](QObject*, int Index, const QString& NewText) {
    if (!FHists || Index < 0 || Index >= FHists->Count()) return;
    FHists->GetHists(Index)->SetName(NewText);
    FHists->SaveToFile();
  };
  // 上へ and 下へ are offered only where they move the selected entry.
  auto moves = [this] {
    RunGuarded(QStringLiteral("Explorer history moves"), [this] { UpdateMoveButtons(); });
  };
  // Both sources are needed: the current row can change without a change in the rows, and rows or
  // selection can change while the current row stays.
  connect(FListBox->selectionModel(), &QItemSelectionModel::currentRowChanged, this, moves);
  WatchRowsAndSelection(*FListBox, this, moves);
  UpdateMoveButtons();
  // The filter sits on the list box, so the shortcuts below work on keys sent to it and not for
  // the whole window. As its child it is freed with it.
  FListBox->installEventFilter(new TKeyForwarder(FListBox, FShortCut));
  FShortCut.Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortCut.Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortCut.Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
  // Runs a modal dialog and so an event loop; ItemDelete checks its entry again afterwards for
  // that reason.
  Confirm = [this](const QString& Question) {
    TFormConfirmDialog dialog(this);
    return dialog.Execute(Question) == TFormConfirmDialog::kResultOk;
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FToolBar);
  layout->addWidget(FListBox, 1);
}

// The list box's handlers reach into the history, which may be gone first.
TFrameExplorerHist::~TFrameExplorerHist() {
  // The rows go with the list box after this page has become a plain widget.
  FListBox->model()->disconnect(this);
  FListBox->selectionModel()->disconnect(this);
  FListBox->OnEdited = nullptr;
  // The list box lives on until the base class frees its children, so it must not keep the
  // borrowed history.
  FListBox->SetHists(nullptr);
  // The shortcuts hold lambdas that call this page.
  FShortCut.Clear();
}

QAction* TFrameExplorerHist::AddButton(const QString& Caption, const QString& Hint, const QImage& Image) {
  return AddExplorerButton(*FToolBar, Caption, Hint, Image);
}

void TFrameExplorerHist::ShowList(TExplorerHistList* Hists) {
  // Set before the rows change: clear and setCurrentRow fire signals that reach UpdateMoveButtons,
  // which must already see the new history.
  FHists = Hists;
  FListBox->SetHists(Hists);
  // Holds back painting until all rows are in.
  FListBox->setUpdatesEnabled(false);
  FListBox->clear();
  const int count = Hists ? Hists->Count() : 0;
  for (int i = 0; i < count; ++i) FListBox->addItem(RowText(Hists->GetHists(i)->Name()));
  FListBox->setUpdatesEnabled(true);
  if (count > 0) {
    FListBox->setCurrentRow(0);
    PressStyle(Hists->GetHists(0)->Style());
  } else {
    // With no entry there is no kind to show, so the pressed button is released.
    PressStyle(-1);
  }
  UpdateMoveButtons();
}

void TFrameExplorerHist::SetSelectFolder(const QString& Value) {
  if (!FHists) return;
  // Both counts limit the loop, since rows and entries can differ for a moment during a change.
  for (int i = 0; i < FHists->Count() && i < FListBox->count(); ++i)
    if (FHists->GetHists(i)->FolderName() == Value) {
      FListBox->setCurrentRow(i);
      FListBox->scrollToItem(FListBox->item(i));
      PressStyle(FHists->GetHists(i)->Style());
      return;
    }
}

// Repaints only; the row texts were copied by ShowList and are not read again from the history.
void TFrameExplorerHist::ViewList() { FListBox->viewport()->update(); }

int TFrameExplorerHist::SelectedEntry() const {
  const int row = FListBox->currentRow();
  if (!FHists || row < 0 || row >= FHists->Count() || row >= FListBox->count()) return -1;
  // A list can have a current row that is not selected; acting on it would hit an entry the user
  // does not see marked.
  return FListBox->currentItem() && FListBox->currentItem()->isSelected() ? row : -1;
}

void TFrameExplorerHist::UpdateMoveButtons() {
  const int row = SelectedEntry();
  FtbUp->setEnabled(row > 0);
  // Testing row first also guards FHists, which may be null only when row is -1. With three
  // entries, row 0 can go down, row 1 both ways and row 2 up.
  FtbDown->setEnabled(row >= 0 && row + 1 < FHists->Count());
}

void TFrameExplorerHist::ItemUp() { MoveSelected(-1); }
void TFrameExplorerHist::ItemDown() { MoveSelected(1); }

void TFrameExplorerHist::MoveSelected(int Step) {
  const int row = SelectedEntry();
  const int target = row + Step;
  // row is tested by itself, because -1 with Step 1 gives target 0, which would pass the range
  // test.
  if (row < 0 || target < 0 || target >= FHists->Count()) return;
  FHists->Exchange(row, target);
  // The items stay in place and only their texts are swapped, to match the exchanged entries.
  const QString text = FListBox->item(row)->text();
  FListBox->item(row)->setText(FListBox->item(target)->text());
  FListBox->item(target)->setText(text);
  FHists->SaveToFile();
  // The selection follows the entry, and the change of current row refreshes the move buttons. No
  // list click is fired, as the same folder stays chosen.
  FListBox->setCurrentRow(target);
  FListBox->scrollToItem(FListBox->item(target));
}

void TFrameExplorerHist::ItemDelete() {
  const int row = SelectedEntry();
  // In an empty history there is nothing to choose, so the message is left out.
  if (row < 0) {
    if (OnRefuse && FHists && FHists->Count() > 0)
      OnRefuse(QStringLiteral("削除する履歴を選んでください。"), TExplorerNotice::enRefusal);
    return;
  }
  if (FHists->Count() < 2) {
    // The window always shows some folder: the history's last one is it.
    if (OnRefuse)
      OnRefuse(QStringLiteral("「%1」は履歴の最後のフォルダのため削除できません。"
                              "ほかのフォルダを開いてから削除してください。")
                   .arg(FListBox->item(row)->text()),
               TExplorerNotice::enRefusal);
    return;
  }
  // Only the list goes, never the folder: the question says both, since the
  // user cannot get the settings back by opening the folder again.
  const QString question = QStringLiteral(
                               "「%1」を履歴から削除しますか？\n"
                               "このフォルダのファイルごとの設定（位置、音量、名前など）も消えます。\n"
                               "フォルダとファイルは消えません。")
                               .arg(FListBox->item(row)->text());
  // A copy, to recognise the entry after the question, when the row may hold another one.
  const QString folder = FHists->GetHists(row)->FolderName();
  // Without a Confirm handler nothing is deleted.
  if (!Confirm || !Confirm(question)) return;
  // The question ran an event loop: the history may have changed under it.
  if (!FHists || row >= FHists->Count() || row >= FListBox->count() ||
      FHists->GetHists(row)->FolderName() != folder)
    return;
  // Fired while the entry still exists, so that the window can drop the folder's settings by its
  // name.
  DoListDelete(folder);
  // The handler may have changed the history; act on the entry only if it
  // is still where it was.
  if (!FHists || row >= FHists->Count() || row >= FListBox->count()) return;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete FListBox->takeItem(row);
  FHists->DeleteHist(row);
  // Removing the row may have fired the signals while the history was still one longer, so the
  // buttons are set again now that both agree.
  UpdateMoveButtons();
  FHists->SaveToFile();
  // The entry that moved up takes the place, or the new last one: of three rows, deleting row 0
  // selects 0 and deleting row 2 selects 1.
  const int next = qMin(row, FListBox->count() - 1);
  if (next < 0 || next >= FHists->Count()) return;
  FListBox->setCurrentRow(next);
  PressStyle(FHists->GetHists(next)->Style());
  // The view may have been showing the deleted folder, so the window is told which one to show
  // now.
  DoListClick(FHists->GetHists(next)->FolderName());
}

void TFrameExplorerHist::ListClick() {
  const int row = SelectedEntry();
  if (row < 0) return;
  PressStyle(FHists->GetHists(row)->Style());
  DoListClick(FHists->GetHists(row)->FolderName());
}

// By the time this runs the click has already changed the buttons, so every path ends by pressing
// the one that fits the entry.
void TFrameExplorerHist::StyleClick(int Style) {
  const int row = SelectedEntry();
  if (row < 0) {
    // Nothing to apply it to: the buttons show what they showed.
    PressStyle(FHists && FListBox->currentRow() >= 0 && FListBox->currentRow() < FHists->Count()
                   ? FHists->GetHists(FListBox->currentRow())->Style()
                   : -1);
    return;
  }
  TExplorerHistItem* entry = FHists->GetHists(row);
  entry->SetStyle(Style);
  // The handler is expected to save the history; this page does not do so for a style.
  DoStyleChange(entry->FolderName(), Style);
  // Clicking the pressed button released it, and this presses it again. The row is checked because
  // the handler may have shortened the history.
  if (row < FHists->Count()) PressStyle(FHists->GetHists(row)->Style());
}

void TFrameExplorerHist::FolderOpenClick() {
  const std::optional<QString> folder =
      FDialogs->OpenFolder(this, QStringLiteral("フォルダの選択"), QString());
  // No value means that the chooser was cancelled.
  if (folder && !folder->isEmpty()) DoFolderOpen(*folder);
}

QAction* TFrameExplorerHist::StyleButton(int Style) const {
  switch (Style) {
    case 0:
      return FtbNon;
    case 1:
      return FtbPicture;
    case 2:
      return FtbSound;
    case 3:
      return FtbAlias;
    default:
      return nullptr;
  }
}

int TFrameExplorerHist::PressedStyle() const {
  QAction* pressed = FStyleGroup->checkedAction();
  return pressed ? pressed->data().toInt() : -1;
}

// Checking a button releases the former one through the group. A style without a button, such as
// -1, releases whatever is pressed.
void TFrameExplorerHist::PressStyle(int Style) {
  if (QAction* button = StyleButton(Style)) {
    button->setChecked(true);
  } else if (QAction* pressed = FStyleGroup->checkedAction()) {
    pressed->setChecked(false);
  }
}

// This and the three methods below are the points where a subclass can step in; an event without a
// handler is dropped.
void TFrameExplorerHist::DoListClick(const QString& FolderName) {
  if (OnListClick) OnListClick(this, FolderName);
}

void TFrameExplorerHist::DoStyleChange(const QString& FolderName, int Style) {
  if (OnStyleChange) OnStyleChange(this, FolderName, Style);
}

void TFrameExplorerHist::DoListDelete(const QString& FolderName) {
  if (OnListDelete) OnListDelete(this, FolderName);
}

void TFrameExplorerHist::DoFolderOpen(const QString& FolderName) {
  if (OnFolderOpen) OnFolderOpen(this, FolderName);
}
