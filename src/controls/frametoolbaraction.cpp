/*
 * Builds a bar of captioned buttons and gaps as direct children of FActionToolBar, placed in the
 * order they were added. Add stores the procedure in FProcs and its index on the button; a click
 * reads the index back and runs that procedure guarded. FTotalWidth sums the widths for the single
 * row, while the wrapping layout is worked out again from the children after an addition or a
 * resize. Clear resets children, procedures and total together.
 */
#include "controls/frametoolbaraction.h"

#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>
#include <array>

#include "controls/actionicons.h"
#include "controls/guardedcall.h"
#include "controls/keyboardbuttons.h"
#include "controls/wraplayout.h"

namespace {

const char* const kTagProperty = "ActionTag";
const char* const kImageProperty = "ImageIndex";

// Looked up by the enum's value, so the rows must keep the order of TToolBarActionKind: taAdd is 3
// and takes the fourth row.
const std::array<TToolBarActionDef, 12>& ActionTable() {
  static const std::array<TToolBarActionDef, 12> table = {{
      {QStringLiteral("上へ"), QStringLiteral("選択した要素を上へ移動"), 0},
      {QStringLiteral("下へ"), QStringLiteral("選択した要素を下へ移動"), 1},
      {QStringLiteral("逆順"), QStringLiteral("逆順に並び替える"), 2},
      {QStringLiteral("追加"), QStringLiteral("要素を追加"), 3},
      {QStringLiteral("複製"), QStringLiteral("要素をコピーして追加"), 4},
      {QStringLiteral("削除"), QStringLiteral("要素を削除"), 5},
      {QStringLiteral("開く"), QStringLiteral("ファイルを開く"), 6},
      {QStringLiteral("音楽"), QStringLiteral("音楽データを再読込"), 7},
      {QStringLiteral("更新"), QStringLiteral("画面を更新し再読込"), 8},
      {QStringLiteral("表情"), QStringLiteral("表情を再取得"), 9},
      {QStringLiteral("読込"), QStringLiteral("AviUtl2から読み込み"), 10},
      {QStringLiteral("書込"), QStringLiteral("AviUtl2へ書き込み"), 11},
  }};
  return table;
}

}  // namespace

const TToolBarActionDef& ToolBarActionDef(TToolBarActionKind Kind) {
  return ActionTable()[std::size_t(Kind)];
}

TFrameToolBarAction::TFrameToolBarAction(QWidget* AOwner) : QWidget(AOwner) {
  FActionToolBar = new QWidget(this);
  FActionToolBar->setObjectName(QStringLiteral("ActionToolBar"));
  FActionToolBar->setGeometry(0, 0, 0, kButtonHeight);
  setMinimumHeight(kButtonHeight);
  for (int i = 0; i < kActionIconCount; ++i) FImgList.append(QIcon(QPixmap::fromImage(DrawActionIcon(i))));
}

QToolButton* TFrameToolBarAction::Add(TToolBarActionKind Kind, std::function<void()> AProc) {
  if (!AProc) return nullptr;
  const TToolBarActionDef& def = ToolBarActionDef(Kind);
  // Taken before the append, so it is the slot the procedure gets. Separators use no slot, so it
  // can differ from the child's position in the bar.
  const int index = int(FProcs.size());
  FProcs.append(std::move(AProc));
  auto* button = new QToolButton(FActionToolBar);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  MakeKeyboardButton(button);
  button->setIconSize(QSize(kActionIconSize, kActionIconSize));
  button->setProperty(kTagProperty, index);
  button->setProperty(kImageProperty, def.ImageIndex);
  button->setText(def.Caption);
  button->setToolTip(def.Hint);
  button->setIcon(FImgList.value(def.ImageIndex));
  // A long caption widens its button. The left edge is one pixel past the running total: widths 39
  // and 50 start at 1 and 40, and the row ends at 90.
  const int width = qMax(kButtonWidth, button->sizeHint().width());
  button->setGeometry(FTotalWidth + 1, 0, width, kButtonHeight);
  FTotalWidth += width;
  connect(button, &QToolButton::clicked, this,
          [this, button] { RunProc(button->property(kTagProperty).toInt()); });
  // Qt keeps a child hidden when it is added to a parent already on screen, until it is shown.
  button->show();
  Grown();
  return button;
}

QWidget* TFrameToolBarAction::AddSeparator(int AWidth) {
  auto* separator = new QWidget(FActionToolBar);
  separator->setGeometry(FTotalWidth + 1, 0, AWidth, kButtonHeight);
  separator->show();
  FTotalWidth += AWidth;
  Grown();
  return separator;
}

void TFrameToolBarAction::Clear() {
  // Taken off at once but freed later: a button's own procedure may clear
  // the bar while the button is still delivering its click.
  for (QWidget* child : FActionToolBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    child->hide();
    // Without a parent the old widgets are no longer found by findChildren, so buttons added
    // before the deferred delete are not laid out behind them.
    child->setParent(nullptr);
    child->deleteLater();
  }
  FProcs.clear();
  FTotalWidth = 0;
  FActionToolBar->resize(0, kButtonHeight);
  setMinimumWidth(0);
}

void TFrameToolBarAction::Grown() {
  if (FWrapable) {
    int widest = 0;
    for (QWidget* child : FActionToolBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      widest = qMax(widest, child->width());
    // A wrapping bar may shrink to its widest child plus the one-pixel left margin.
    setMinimumWidth(widest + 1);
    LayOut(width(), true);
  } else {
    FActionToolBar->resize(FTotalWidth + 1, kButtonHeight);
    setMinimumWidth(FTotalWidth + 1);
  }
}

void TFrameToolBarAction::SetWrapable(bool Value) {
  if (FWrapable == Value) return;
  FWrapable = Value;
  // Puts wrapped children back in one line; Grown only resizes the bar in this mode and moves none
  // of them.
  if (!Value) LayOut(FTotalWidth + 1, true);
  Grown();
}

int TFrameToolBarAction::RowsHeight(int Width) const { return LayOut(Width, false); }

int TFrameToolBarAction::LayOut(int Width, bool Place) const {
  const QList<QWidget*> children =
      FActionToolBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QList<int> widths;
  for (const QWidget* child : children) widths.append(child->width());
  const QList<QPoint> places = RowPlaces(widths, 1, Width, kButtonHeight, FWrapable);
  int right = 0;
  for (int i = 0; i < children.size(); ++i) {
    if (Place) children[i]->move(places[i]);
    right = qMax(right, places[i].x() + widths[i]);
  }
  // The last child's top plus one row: a last child at y 54 gives 108, and an empty bar still
  // counts as one row.
  const int height = (places.isEmpty() ? 0 : places.last().y()) + kButtonHeight;
  if (Place) FActionToolBar->resize(right, height);
  return height;
}

void TFrameToolBarAction::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (FWrapable) LayOut(Event->size().width(), true);
}

QList<QToolButton*> TFrameToolBarAction::Buttons() const {
  return FActionToolBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void TFrameToolBarAction::RunProc(int Index) {
  if (Index < 0 || Index >= FProcs.size()) return;
  // Run from a copy: a procedure that calls Clear empties FProcs, which would destroy the stored
  // function while it runs.
  const std::function<void()> proc = FProcs[Index];
  RunGuarded(QStringLiteral("ToolBarAction"), proc);
}
