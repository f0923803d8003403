/*
 * Paints a list's rows and lets the user rename one of them in a line edit laid over it. BeginEdit
 * places and fills the box; the event filter watches the box's keys and focus and ends the edit
 * through EndEdit and DoEndEdit, which tell the owner, update the row and close the box.
 * FIsEditing and FEditingIndex change together, so that an edit already ended is not applied again
 * by the focus loss that closing causes.
 */
#include "controls/listboxedit.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "controls/editboxkeys.h"
#include "controls/guardedcall.h"
#include "controls/rowstripes.h"

int InPlaceEditHeight(const QFont& Font) {
  return QFontMetrics(Font).size(Qt::TextSingleLine, QStringLiteral("あ")).height() + 6;
}

TListBoxEdit::TListBoxEdit(QWidget* AOwner) : QListWidget(AOwner), FItemHeight(InPlaceEditHeight(font())) {
  FEdit = SetUpInPlaceEditList(*this, *this);
  // With NoContextMenu Qt leaves a right click on the box to its parent, so the line edit's own
  // menu does not open.
  FEdit->setContextMenuPolicy(Qt::NoContextMenu);
}

TListBoxEdit::~TListBoxEdit() {
  // An edit still open now is dropped quietly: the focus loss of tearing
  // the box down must not reach an owner that may be half destroyed.
  FIsEditing = false;
  // The box is a child of the viewport and is destroyed after this body, by the base class; its
  // last events must not reach this filter.
  FEdit->removeEventFilter(this);
}

void TListBoxEdit::SetItemHeight(int Value) {
  FItemHeight = qMax(1, Value);
  // A new layout makes the view ask for the row height again.
  doItemsLayout();
}

void TListBoxEdit::BeginEdit(int Index) {
  if (Index < 0 || Index >= count()) return;
  if (FIsEditing) EndEdit(true);
  DoBeginEdit(Index);
}

void TListBoxEdit::DoBeginEdit(int Index) {
  FEditingIndex = Index;
  FIsEditing = true;
  QString text = item(Index)->text();
  DoGetEditText(Index, text);
  // Scrolling comes first: the row's rectangle is relative to the viewport, as the box's position
  // is, and would be out of date after a scroll. A row at top 40 with FCharaHeight 5 puts the box
  // at 45.
  scrollToItem(item(Index));
  const QRect row = visualItemRect(item(Index));
  FEdit->setGeometry(row.left(), row.top() + FCharaHeight, row.width(), InPlaceEditHeight(font()));
  FEdit->setText(text);
  FEdit->show();
  FEdit->selectAll();
  FEdit->setFocus(Qt::OtherFocusReason);
}

void TListBoxEdit::EndEdit(bool ApplyChanges) { DoEndEdit(FEditingIndex, ApplyChanges); }

void TListBoxEdit::DoEndEdit(int, bool Apply) {
  if (FEditingIndex < 0 || !FIsEditing) return;
  const int index = FEditingIndex;
  if (Apply && index < count()) {
    const QString text = FEdit->text();
    // The owner hears of the edit while the row still holds its old text.
    DoEdited(index, text);
    // The owner may have removed rows while it was told.
    if (index < count()) item(index)->setText(text);
  }
  CloseEditBox();
}

void TListBoxEdit::CloseEditBox() {
  // Cleared before the box hides: hiding takes its focus away, and that
  // focus loss must find no open edit to apply a second time.
  const bool hadFocus = FEdit->hasFocus();
  FIsEditing = false;
  FEdit->hide();
  FEditingIndex = -1;
  // The list takes the focus only if the box still had it; an edit ended by moving to another
  // control leaves the focus there.
  if (hadFocus) setFocus(Qt::OtherFocusReason);
  viewport()->update();
}

void TListBoxEdit::DoGetDisplayText(int Index, QString& Text) {
  if (OnGetDisplayText) OnGetDisplayText(this, Index, Text);
}

void TListBoxEdit::DoGetEditText(int Index, QString& Text) {
  if (OnGetEditText) OnGetEditText(this, Index, Text);
}

void TListBoxEdit::DoEdited(int Index, const QString& NewText) {
  if (OnEdited) OnEdited(this, Index, NewText);
}

void TListBoxEdit::keyPressEvent(QKeyEvent* Event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(Event);
  // The selection test leaves out a row that became current without being selected.
  if (currentRow() != before && currentIndex().isValid() && selectionModel()->isSelected(currentIndex()))
    emit clicked(currentIndex());
}

bool TListBoxEdit::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FEdit) return QListWidget::eventFilter(Watched, Event);
  bool pressed = false;
  const TEditBoxKey key = EditBoxKey(Event, &pressed);
  if (key != TEditBoxKey::None) {
    // Enter and Esc are swallowed in either case, but only an event reported as pressed ends the
    // edit.
    if (pressed) RunGuarded(QStringLiteral("ListBoxEdit"), [&] { EndEdit(key == TEditBoxKey::Enter); });
    return true;
  }
  // Returning false afterwards lets the line edit handle its own focus loss too.
  if (LeavesEditBox(Event)) RunGuarded(QStringLiteral("ListBoxEdit"), [&] { EndEdit(true); });
  return false;
}

void TListBoxEdit::contextMenuEvent(QContextMenuEvent* Event) {
  if (!FPopup.Popup(Event->globalPos())) QListWidget::contextMenuEvent(Event);
}

void TListBoxEdit::DrawListItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  RunGuarded(QStringLiteral("ListBoxEdit draw"), [&] { DrawItem(Painter, Index, Rect, State); });
}

void TListBoxEdit::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  QString text = item(Index)->text();
  // The owner changes a local copy, so the row's stored text stays as it is.
  DoGetDisplayText(Index, text);
  const bool selected = State.Selected;
  Painter.fillRect(Rect, palette().brush(selected ? QPalette::Highlight : QPalette::Base));
  Painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  DrawTextAt(Painter, Rect, Rect.left() + 4, Rect.top(), text);
}

void TListBoxEditColor::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  // A focused row counts as active even when it is not selected.
  const TStripeColors colors = StripeColors(Index, State.Selected || State.Focused);
  Painter.fillRect(Rect, colors.Back);
  Painter.setPen(colors.Text);
  DrawTextAt(Painter, Rect, Rect.left() + kStripeTextDX, Rect.top() + kStripeTextDY, item(Index)->text());
}
