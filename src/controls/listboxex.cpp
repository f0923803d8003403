/*
 * Runs an in-place edit whose text comes from the owner and goes back to it; the row's own string
 * is neither read for the edit nor written after it. EditStart opens the box, and Accept or Cancel
 * closes it, called from the box's event filter or from a click on the list. Mouse presses and row
 * changes by keyboard share GuardedClick, which drops clicks that follow too closely. FEditOpen
 * tells each path whether there is still an edit to end.
 */
#include "controls/listboxex.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "controls/editboxkeys.h"
#include "controls/guardedcall.h"
#include "controls/rowstripes.h"

TListBoxEx::TListBoxEx(QWidget* AOwner) : QListWidget(AOwner) {
  FEdit = SetUpInPlaceEditList(*this, *this);
  FTimer.setInterval(kClickGuardMs);
  // The timer would repeat, so its first timeout stops it. FEnabled is true while clicks are being
  // dropped, and false when the next one may pass.
  connect(&FTimer, &QTimer::timeout, this, [this] {
    FTimer.stop();
    FEnabled = false;
  });
}

TListBoxEx::~TListBoxEx() {
  // Closed quietly: the owner that would hear of the cancel is usually
  // being destroyed itself.
  FEditOpen = false;
  FEdit->removeEventFilter(this);
}

void TListBoxEx::EditStart() {
  if (FEditOpen) Accept();
  // The row is read after Accept, whose handler may have changed the rows or the selection.
  const int row = currentRow();
  if (row < 0 || row >= count()) return;
  QString editStr;
  DoEditStart(editStr);
  // Paired with Restore in CloseEditBox, which both ways of ending the edit go through.
  FPopup.Park();
  scrollToItem(item(row));
  const QRect rect = visualItemRect(item(row));
  FEdit->setGeometry(0, rect.top() + 1, viewport()->width(), FEdit->sizeHint().height());
  FEdit->setText(editStr);
  FEditOpen = true;
  FEdit->selectAll();
  FEdit->show();
  FEdit->setFocus(Qt::OtherFocusReason);
}

void TListBoxEx::CloseEditBox() {
  // Cleared before hiding: the focus loss that hiding causes would otherwise reach Cancel with the
  // edit still open.
  FEditOpen = false;
  FEdit->hide();
  FPopup.Restore();
}

void TListBoxEx::Accept() {
  if (!FEditOpen) return;
  const QString text = FEdit->text();
  // The owner is told while the box is still open; Cancel does it the other way round and closes
  // the box before OnEditNg.
  DoEditOk(text);
  CloseEditBox();
  setFocus(Qt::OtherFocusReason);
}

void TListBoxEx::Cancel() {
  if (!FEditOpen || !isVisible()) return;
  CloseEditBox();
  DoEditNg();
  setFocus(Qt::OtherFocusReason);
}

void TListBoxEx::GuardedClick() {
  if (FEnabled) return;
  // The guard is set before any handler runs. With one click at 0 ms and another at 6 ms, the
  // second returns above without restarting the timer. An open edit is cancelled first, so
  // OnEditNg comes before OnListClick.
  FEnabled = true;
  FTimer.start();
  Cancel();
  DoListClick();
}

void TListBoxEx::DoEditStart(QString& EditStr) {
  if (OnEditStart) OnEditStart(this, EditStr);
}

void TListBoxEx::DoEditOk(const QString& EditStr) {
  if (OnEditOk) OnEditOk(this, EditStr);
}

void TListBoxEx::DoEditNg() {
  if (OnEditNg) OnEditNg(this);
}

void TListBoxEx::DoListClick() {
  if (OnListClick) OnListClick(this);
}

bool TListBoxEx::eventFilter(QObject* Watched, QEvent* Event) {
  // While editing is disabled, neither keys nor a focus loss end an open edit.
  if (Watched != FEdit || FEditDisabled) return QListWidget::eventFilter(Watched, Event);
  bool pressed = false;
  const TEditBoxKey key = EditBoxKey(Event, &pressed);
  if (key != TEditBoxKey::None) {
    if (pressed)
      RunGuarded(QStringLiteral("ListBoxEx"), [&] { key == TEditBoxKey::Enter ? Accept() : Cancel(); });
    return true;
  }
  if (LeavesEditBox(Event)) RunGuarded(QStringLiteral("ListBoxEx"), [&] { Cancel(); });
  return false;
}

void TListBoxEx::mousePressEvent(QMouseEvent* Event) {
  // The base class goes first, so that the current row is already updated when OnListClick runs.
  QListWidget::mousePressEvent(Event);
  if (Event->button() == Qt::LeftButton)
    RunGuarded(QStringLiteral("ListBoxEx click"), [&] { GuardedClick(); });
}

void TListBoxEx::mouseDoubleClickEvent(QMouseEvent* Event) {
  QListWidget::mouseDoubleClickEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  RunGuarded(QStringLiteral("ListBoxEx double click"), [&] {
    // The row is recorded even when no edit follows. Without an OnEditStart handler there is no
    // text to edit, so the box stays closed.
    FClickIndex = currentRow();
    if (!FEditDisabled && OnEditStart && !FEditOpen && currentRow() >= 0) EditStart();
  });
}

void TListBoxEx::keyPressEvent(QKeyEvent* Event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(Event);
  // Moving the selection with the keyboard is a click as well.
  if (currentRow() != before) RunGuarded(QStringLiteral("ListBoxEx click"), [&] { GuardedClick(); });
}

void TListBoxEx::contextMenuEvent(QContextMenuEvent* Event) {
  if (!FPopup.Popup(Event->globalPos())) QListWidget::contextMenuEvent(Event);
}

void TListBoxEx::DrawListItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  RunGuarded(QStringLiteral("ListBoxEx draw"), [&] { DrawItem(Painter, Index, Rect, State); });
}

void TListBoxEx::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  const bool selected = State.Selected;
  Painter.fillRect(Rect, palette().brush(selected ? QPalette::Highlight : QPalette::Base));
  Painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  DrawTextAt(Painter, Rect, Rect.left() + 2, Rect.top() + 2, item(Index)->text());
}

void TListBoxExColor::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  const TStripeColors colors = StripeColors(Index, State.Selected || State.Focused);
  Painter.fillRect(Rect, colors.Back);
  Painter.setPen(colors.Text);
  DrawTextAt(Painter, Rect, Rect.left() + kStripeTextDX, Rect.top() + kStripeTextDY, item(Index)->text());
}
