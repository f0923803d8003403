/*
 * Edits a borrowed list of integers through a list view, keeping row i of the view in step with
 * value i of the list. Each operation checks the selected index, makes the same change in the list
 * and in the view, and then reports through DoChange. Toolbar buttons and shortcut keys lead to
 * the same methods. UpdateButtons runs when rows or selection change and enables the buttons by
 * the same limits the methods check.
 */
#include "chara/ui/framecharapsdanimepatternlist.h"

#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "chara/psd/psdelementlist.h"
#include "controls/actionicons.h"
#include "controls/guardedcall.h"
#include "controls/keyboardbuttons.h"
#include "controls/listviewex.h"
#include "controls/rowswatch.h"

namespace {

constexpr int kIconUp = 0, kIconDown = 1, kIconCopy = 4, kIconDelete = 5;

}  // namespace

TFrameCharaPSDAnimePatternList::TFrameCharaPSDAnimePatternList(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar1 = new QToolBar(this);
  FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  FToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  FToolBar1->setIconSize(QSize(kActionIconSize, kActionIconSize));
  struct {
    const char* Name;
    const char16_t* Caption;
    const char16_t* Hint;
    int Icon;
    void (TFrameCharaPSDAnimePatternList::*Proc)();
  } const buttons[] = {
      {"tbCopy", u"複製", u"", kIconCopy, &TFrameCharaPSDAnimePatternList::ItemCopy},
      {"tbDelete", u"削除", u"アニメーションを解除", kIconDelete,
       &TFrameCharaPSDAnimePatternList::ItemDelete},
      {"tbUp", u"上へ", u"上へ移動", kIconUp, &TFrameCharaPSDAnimePatternList::ItemUp},
      {"tbDown", u"下へ", u"下へ移動", kIconDown, &TFrameCharaPSDAnimePatternList::ItemDown},
  };
  for (const auto& button : buttons) {
    QAction* action = FToolBar1->addAction(QIcon(QPixmap::fromImage(DrawActionIcon(button.Icon))),
                                           QString::fromUtf16(button.Caption));
    // UpdateButtons finds the actions by these names. A name changed here alone would leave that
    // button's state untouched, since a failed search is skipped.
    action->setObjectName(QString::fromLatin1(button.Name));
    action->setToolTip(QString::fromUtf16(button.Hint));
    // Copied out because button refers into an array that ends with the constructor, while the
    // connection lives on.
    const auto proc = button.Proc;
    connect(action, &QAction::triggered, this,
            [this, proc] { RunGuarded(QStringLiteral("Pattern list"), [this, proc] { (this->*proc)(); }); });
  }
  MakeKeyboardButtons(FToolBar1);
  FListView = new TListViewEx(this);
  FListView->SetViewStyle(TViewStyle::vsReport);
  FListView->SetReadOnly(true);
  layout->addWidget(FToolBar1);
  layout->addWidget(FListView, 1);
  // Lets eventFilter see the keys before the view does, so Ctrl+Up and Ctrl+Down move a value
  // rather than do what the view would do with them.
  FListView->installEventFilter(this);
  // The model and its selection are the view's own for its whole life.
  WatchRowsAndSelection(*FListView, this, [this] { UpdateButtons(); });
  // No pattern is set yet, so this disables all four buttons.
  UpdateButtons();
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts.Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
}

// The view is a child and is deleted after this body, so its filter is removed while this object
// is still whole.
TFrameCharaPSDAnimePatternList::~TFrameCharaPSDAnimePatternList() {
  FDestroying = true;
  FListView->removeEventFilter(this);
}

void TFrameCharaPSDAnimePatternList::ShowList(QList<int>* Patterns, const TPSDElementList* Elements) {
  // Set before the rows are cleared: clearing can run UpdateButtons through the row watch, and
  // that reads FPatterns, which must no longer be the previous list.
  FPatterns = Patterns;
  FElements = Elements;
  FListView->Clear();
  FListView->ClearColumns();
  FListView->AddColumn(QStringLiteral("大分類"), 100);
  FListView->AddColumn(QStringLiteral("小分類"), 100);
  if (FPatterns)
    for (int i = 0; i < FPatterns->size(); ++i) {
      FListView->Items()->Add();
      SetRow(i, FPatterns->at(i));
    }
  FListView->ColumnAlign(1);
  UpdateButtons();
}

void TFrameCharaPSDAnimePatternList::SetRow(int Row, int Value) {
  QString element, part;
  // Every value keeps its row, so what the user selects is what an
  // operation acts on; a value whose part is gone shows its number.
  if (!FElements || !FElements->IndexToElementPartName(Value, element, part)) {
    element = QString::number(Value);
    // Emptied as well, so nothing a failed lookup left behind appears next to the number.
    part.clear();
  }
  FListView->Items()->SetCaption(Row, element);
  // Sub item 0 is the second column; the caption fills the first.
  FListView->Items()->SetSubItem(Row, 0, part);
}

int TFrameCharaPSDAnimePatternList::ItemIndex() const { return FListView->ItemIndex(); }

void TFrameCharaPSDAnimePatternList::SetItemIndex(int Value) { FListView->SetItemIndex(Value); }

void TFrameCharaPSDAnimePatternList::ItemCopy() {
  const int index = ItemIndex();
  if (!FPatterns || index < 0 || index >= FPatterns->size()) return;
  // With 4, 7, 9 and index 1 the list becomes 4, 7, 7, 9. The view then gets a row at 2, which
  // SetRow fills from the list.
  FPatterns->insert(index + 1, FPatterns->at(index));
  FListView->Insert(index + 1);
  SetRow(index + 1, FPatterns->at(index + 1));
  DoChange();
}

void TFrameCharaPSDAnimePatternList::ItemDelete() {
  const int index = ItemIndex();
  if (!FPatterns || index < 0 || index >= FPatterns->size()) return;
  // The list shrinks before the view, so an UpdateButtons run set off by the removed row already
  // counts the values that remain.
  FPatterns->removeAt(index);
  FListView->Items()->Delete(index);
  if (FPatterns->isEmpty())
    FListView->SelectClear();
  else
    FListView->SetItemIndex(qMin(index, int(FPatterns->size()) - 1));
  DoChange();
}

void TFrameCharaPSDAnimePatternList::ItemUp() {
  const int index = ItemIndex();
  // Zero is refused along with negative indexes, as the top row has nothing above it.
  if (!FPatterns || index <= 0 || index >= FPatterns->size()) return;
  Exchange(index, index - 1);
}

void TFrameCharaPSDAnimePatternList::ItemDown() {
  const int index = ItemIndex();
  if (!FPatterns || index < 0 || index >= FPatterns->size() - 1) return;
  Exchange(index, index + 1);
}

// Both indexes must be valid; ItemUp and ItemDown see to that. The selection follows the moved
// value, so repeating the command carries the same value on, from row 2 to 1 to 0, where ItemUp
// stops.
void TFrameCharaPSDAnimePatternList::Exchange(int Index, int Other) {
  FPatterns->swapItemsAt(Index, Other);
  FListView->Exchange(Index, Other);
  FListView->SetItemIndex(Other);
  DoChange();
}

void TFrameCharaPSDAnimePatternList::UpdateButtons() {
  const int count = FPatterns ? int(FPatterns->size()) : 0;
  const int index = ItemIndex();
  // The upper limit matters while list and view are changed one after the other, when the selected
  // row may briefly have no value.
  const bool selected = index >= 0 && index < count;
  const struct {
    const char* Name;
    bool Acts;
  } states[] = {{"tbCopy", selected},
                {"tbDelete", selected},
                {"tbUp", selected && index > 0},
                {"tbDown", selected && index + 1 < count}};
  for (const auto& state : states)
    if (QAction* action = FToolBar1->findChild<QAction*>(QString::fromLatin1(state.Name)))
      action->setEnabled(state.Acts);
}

void TFrameCharaPSDAnimePatternList::DoChange() {
  if (OnChange && !FDestroying) OnChange(this);
}

bool TFrameCharaPSDAnimePatternList::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FListView && Event->type() == QEvent::KeyPress)
    if (FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event))) return true;
  return QWidget::eventFilter(Watched, Event);
}
