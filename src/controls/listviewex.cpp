/*
 * Shows rows from a model with one index per row, and places further cells by the section widths
 * of a separate header over the viewport. Changes of column width, row height or view style end in
 * RowsChanged, which lays the rows out again and puts the header back in place. A caption edit
 * passes through edit, commitData and closeEditor in that order, sharing the FCaption fields, and
 * the row is written only at the end, if the owner accepts. Mouse moves, wheel turns and tooltip
 * requests refresh one remembered hint.
 */
#include "controls/listviewex.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "controls/guardedcall.h"
#include "controls/listviewdelegate.h"
#include "persistence/debugoutput.h"

TListViewEx::TListViewEx(QWidget* AOwner)
    : QListView(AOwner), CursorPos([] { return QCursor::pos(); }), FItems(new TListViewItems(this)) {
  // FColumns supplies only the column captions; the cell text lives in FItems. The header and the
  // items are children of the list, so Qt deletes them with it.
  FHeader = new QHeaderView(Qt::Horizontal, this);
  FHeader->setModel(&FColumns);
  FHeader->setSectionsClickable(false);
  // The free width is given out by AutoAdjustColumnWidth and AdjustColumnsToHeader; a last section
  // that stretched by itself would compete with them.
  FHeader->setStretchLastSection(false);
  // Without this the header raises small positive widths to the minimum of the style.
  FHeader->setMinimumSectionSize(0);
  FHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The free width goes to one column, so another may end narrower than
  // its caption: it ends in an ellipsis and its hint gives it whole.
  FHeader->setTextElideMode(Qt::ElideRight);
  // Fires for a drag by the user and for resizeSection alike, so SetColumnWidth needs no
  // RowsChanged of its own.
  connect(FHeader, &QHeaderView::sectionResized, this, [this] { RowsChanged(); });
  FItems->SetImages(&FImages);
  setModel(FItems);
  setItemDelegate(new TListViewDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setWordWrap(false);
  // Comes last because it ends in updateGeometries, which uses FHeader and the scroll bars of the
  // finished view.
  SetViewStyle(TViewStyle::vsReport);
}

TListViewEx::~TListViewEx() = default;

// Rows take their width from the columns, so any change of columns or row
// height lays the rows out again.
void TListViewEx::RowsChanged() {
  // The item layout is deferred, so several changes in a row cost one layout, while the header is
  // placed at once.
  scheduleDelayedItemsLayout();
  updateGeometries();
  viewport()->update();
}

int TListViewEx::ItemHeight() const {
  if (FItems->Count() > 0) return RowHeight();
  return fontMetrics().height() + 8;
}

// In report style the text sets a lower limit through RowHeight: with a font height of 16, a Value
// of 18 still gives rows of 20, and 30 gives 30. The call also attaches the picture list again
// after DisableIcons.
void TListViewEx::SetItemHeight(int Value) {
  FItemHeight = Value;
  SetImageSizeWH(1, Value);
}

// The report height must be computed and not measured, because the delegate's sizeHint asks for it
// while Qt is laying out the rows. The other styles read the rectangle Qt gave the first item.
int TListViewEx::RowHeight() const {
  if (FViewStyle != TViewStyle::vsReport) {
    const QRect first = visualRect(FItems->index(0));
    return first.isValid() ? first.height() : fontMetrics().height() + 8;
  }
  const int text = fontMetrics().height() + 4;
  return FImagesAttached ? qMax(FImages.Height(), text) : text;
}

int TListViewEx::TopIndex() const {
  // The point is in viewport coordinates, which start below the header. A row that is partly
  // scrolled out at the top still counts.
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : -1;
}

void TListViewEx::SetTopIndex(int Value) {
  if (!FItems->IsValid(Value)) return;
  const QModelIndex index = FItems->index(Value);
  // NoUpdate moves the current row and leaves the selection alone. EnsureVisible scrolls no
  // further than needed, so the row need not end up at the top.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index, QAbstractItemView::EnsureVisible);
}

void TListViewEx::SetRowColorStriped(bool Value) {
  FRowColorStriped = Value;
  viewport()->update();
}

void TListViewEx::SetHorzScrollBarVisible(bool Value) {
  setHorizontalScrollBarPolicy(Value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TListViewEx::SetVertScrollBarVisible(bool Value) {
  setVerticalScrollBarPolicy(Value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TListViewEx::SetViewStyle(TViewStyle Value) {
  FViewStyle = Value;
  if (Value == TViewStyle::vsIcon) {
    setViewMode(QListView::IconMode);
    // Set outright: the report style set them once, and Qt then keeps them
    // through a change of view mode.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the user drag items out of the grid.
    setMovement(QListView::Static);
    setIconSize(FImages.Size());
  } else {
    // Small icons and the plain list share this layout with the report style; they differ in
    // having no header and in being painted by the standard delegate.
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    // Squared from the height because SetItemHeight makes pictures one pixel wide: pictures of 1
    // by 30 give an icon size of 30 by 30.
    setIconSize(QSize(FImages.Height(), FImages.Height()));
  }
  RowsChanged();
}

void TListViewEx::SetReadOnly(bool Value) {
  FReadOnly = Value;
  // The triggers govern only edits the user starts. BeginEdit passes AllEditTriggers, so it has to
  // test FReadOnly itself.
  setEditTriggers(Value ? QAbstractItemView::NoEditTriggers : QAbstractItemView::EditKeyPressed);
}

bool TListViewEx::MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

void TListViewEx::SetMultiSelect(bool Value) {
  setSelectionMode(Value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListViewEx::SetHotTrack(bool Value) {
  FHotTrack = Value;
  // Tracking that is already on stays on, so switching hot tracking off does not cut off the mouse
  // moves that update the hint.
  setMouseTracking(Value || hasMouseTracking());
  viewport()->setAttribute(Qt::WA_Hover, Value);
}

void TListViewEx::SetShowColumnHeaders(bool Value) {
  FShowColumnHeaders = Value;
  updateGeometries();
}

int TListViewEx::ColumnCount() const { return FColumns.columnCount(); }

int TListViewEx::AddColumn(const QString& Caption, int Width) {
  const int column = ColumnCount();
  // The section must exist before it can be resized or captioned. With two columns present the new
  // one gets index 2, which is also the return value.
  FColumns.setColumnCount(column + 1);
  auto* header = new QStandardItem(Caption);
  header->setToolTip(Caption);
  FColumns.setHorizontalHeaderItem(column, header);
  FHeader->resizeSection(column, qMax(0, Width));
  // Needed even after resizeSection, which emits no signal when Width happens to equal the
  // section's default size.
  RowsChanged();
  return column;
}

void TListViewEx::ClearColumns() {
  FColumns.setColumnCount(0);
  RowsChanged();
}

int TListViewEx::ColumnWidth(int Column) const {
  return Column >= 0 && Column < ColumnCount() ? FHeader->sectionSize(Column) : 0;
}

void TListViewEx::SetColumnWidth(int Column, int Width) {
  if (Column >= 0 && Column < ColumnCount()) FHeader->resizeSection(Column, qMax(0, Width));
}

QString TListViewEx::ColumnCaption(int Column) const {
  // The model gives null for a column it does not have, so a bad index yields an empty caption.
  const QStandardItem* item = FColumns.horizontalHeaderItem(Column);
  return item ? item->text() : QString();
}

// The delegate reports this sum as the width of a report row, so it also decides how far the list
// scrolls sideways.
int TListViewEx::ColumnsWidth() const {
  int width = 0;
  for (int c = 0; c < ColumnCount(); ++c) width += ColumnWidth(c);
  return width;
}

void TListViewEx::Clear() {
  FItems->Clear();
  FImages.Clear();
}

int TListViewEx::Insert(int Index) { return FItems->Insert(Index); }

void TListViewEx::Exchange(int A, int B) { FItems->Exchange(A, B); }

void TListViewEx::EnableIcons(TViewStyle ViewStyle, int IconSize) {
  SetViewStyle(ViewStyle);
  SetImageSize(IconSize);
}

// The pictures stay in FImages; they are only detached from the rows, and the report height falls
// back to that of the text. SetImageSizeWH attaches them again.
void TListViewEx::DisableIcons() {
  FImagesAttached = false;
  FItems->SetImages(nullptr);
  RowsChanged();
}

void TListViewEx::SetImageSizeWH(int Width, int Height) {
  // The new size has to be in place before setIconSize and RowsChanged, which both read it.
  FImages.SetSize(Width, Height);
  FImagesAttached = true;
  FItems->SetImages(&FImages);
  setWordWrap(false);
  setIconSize(FViewStyle == TViewStyle::vsIcon ? FImages.Size() : QSize(FImages.Height(), FImages.Height()));
  RowsChanged();
}

void TListViewEx::SelectAll() {
  if (MultiSelect()) selectAll();
}

void TListViewEx::SelectClear() { clearSelection(); }

void TListViewEx::BeginEdit(int Index) {
  if (!FItems->IsValid(Index) || FReadOnly || FViewStyle == TViewStyle::vsIcon) return;
  const QModelIndex index = FItems->index(Index);
  // Makes the row current before the editor opens, so the edited row and the current row are the
  // same.
  setCurrentIndex(index);
  setFocus(Qt::OtherFocusReason);
  edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void TListViewEx::ColumnAlign(int aColumn) {
  if (aColumn < 0 || aColumn >= ColumnCount()) return;
  int width = FHeader->sectionSizeHint(aColumn);
  for (int row = 0; row < FItems->Count(); ++row) {
    // Reads SubItem and not GetCells, which would append the missing cells to every row it
    // measures.
    const QString text = aColumn == 0 ? FItems->Caption(row) : FItems->SubItem(row, aColumn - 1);
    // The 12 pixels cover the inset of 5 that DrawCellText leaves on the left and 7 on the right.
    // A widest text of 80 under a header needing 60 gives a column of 92.
    width = qMax(width, fontMetrics().horizontalAdvance(text) + 12);
  }
  SetColumnWidth(aColumn, width);
}

void TListViewEx::AdjustColumnsToHeader() {
  const int last = ColumnCount() - 1;
  if (last < 0) return;
  // For a viewport of 400 and columns of 100, 120 and 50, the others take 220 and the last gets
  // 180. If its header needs more than is free, the header's width wins and the list scrolls
  // sideways.
  const int free = viewport()->width() - (ColumnsWidth() - ColumnWidth(last));
  SetColumnWidth(last, qMax(FHeader->sectionSizeHint(last), free));
}

// Qt lays widgets out in device-independent pixels, so the free width is the
// right width at every screen density; no scale factor applies.
void TListViewEx::AutoAdjustColumnWidth(int TargetColumn) {
  if (TargetColumn < 0 || TargetColumn >= ColumnCount()) return;
  // For a viewport of 300 and columns of 100, 50 and 80 with target 1, the others take 180 and the
  // target gets 120. When the others already fill the viewport, the target shrinks to 0.
  const int others = ColumnsWidth() - ColumnWidth(TargetColumn);
  SetColumnWidth(TargetColumn, qMax(0, viewport()->width() - others));
}

// Measured from the left edge of the row, regardless of scrolling. With widths 100, 50 and 80,
// column 2 starts at 150; an index past the end gives the full 230 and a negative one gives 0.
int TListViewEx::ColumnLeft(int aCol) const {
  int left = 0;
  for (int c = 0; c < qMin(aCol, ColumnCount()); ++c) left += ColumnWidth(c);
  return left;
}

int TListViewEx::ColumnRight(int aCol) const {
  if (aCol < 0 || aCol >= ColumnCount()) return 0;
  return ColumnLeft(aCol) + ColumnWidth(aCol);
}

QString TListViewEx::GetCells(int ACol, int Index) {
  if (ACol < 0 || ACol >= ColumnCount() || !FItems->IsValid(Index)) return QString();
  if (ACol == 0) return FItems->Caption(Index);
  // Cell ACol - 1 exists once the row has ACol cells: reading column 3 of a row without cells
  // appends three and returns the third. This is why a read is not const.
  FItems->EnsureSubItems(Index, ACol);
  return FItems->SubItem(Index, ACol - 1);
}

void TListViewEx::SetCells(int ACol, int Index, const QString& Value) {
  // A column must have been added before its cells can be written here; values for unknown columns
  // are dropped.
  if (ACol < 0 || ACol >= ColumnCount() || !FItems->IsValid(Index)) return;
  if (ACol == 0)
    FItems->SetCaption(Index, Value);
  else
    FItems->SetSubItem(Index, ACol - 1, Value);
}

int TListViewEx::GetViewHeight() const {
  const int header = HeaderShown() ? FHeader->sizeHint().height() : 20;
  // QFontInfo gives the real pixel size even when the font was set in points, where QFont itself
  // reports -1. With a header of 24 and five rows of 20 the result is 24 + 120 + 4 = 148.
  const int row = FItems->Count() > 0 ? RowHeight() : 6 + QFontInfo(font()).pixelSize();
  return header + row * (FItems->Count() + 1) + 4;
}

int TListViewEx::ItemIndex() const {
  // The rows are sorted, so this is the lowest selected row and not the one clicked first. It can
  // differ from the current row, which SetTopIndex moves without selecting.
  const QList<int> rows = SelectedRows();
  return rows.isEmpty() ? -1 : rows.front();
}

void TListViewEx::SetItemIndex(int Value) {
  if (!FItems->IsValid(Value)) {
    // An index such as -1 deselects everything but leaves the current row where it was.
    clearSelection();
    return;
  }
  setCurrentIndex(FItems->index(Value));
}

QList<int> TListViewEx::SelectedRows() const {
  QList<int> rows;
  // The model has one column, so no row appears twice. Qt gives no useful order, hence the sort.
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.append(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TListViewEx::DoGetHint(int Index, QString& AHint) {
  if (OnGetHint) OnGetHint(this, Index, AHint);
}

void TListViewEx::UpdateHint(int X, int Y) {
  const QModelIndex index = indexAt(QPoint(X, Y));
  // Off the rows the previous hint is kept, so a caller must compare FLastIndex with its own row
  // before showing the text.
  if (!index.isValid()) return;
  QString hint;
  DoGetHint(index.row(), hint);
  if (index.row() != FLastIndex || hint != FLastHintText) {
    FLastIndex = index.row();
    FLastHintText = hint;
  }
}

void TListViewEx::DoWheelScrollRequest(int WheelDelta, Qt::KeyboardModifiers Shift, bool& Handled) {
  if (OnWheelScrollRequest) OnWheelScrollRequest(this, WheelDelta, Shift, Handled);
}

void TListViewEx::DoCaptionEditBegin(int Item, bool& AllowEdit) {
  // Each Park needs its Restore: DoCaptionEdited does it for an edit that ran, and edit does it
  // for one that was refused or did not open.
  FPopup.Park();
  FCaptionEditing = true;
  if (OnCaptionEditBegin) OnCaptionEditBegin(this, Item, AllowEdit);
}

void TListViewEx::DoCaptionEdited(int Item, const QString& NewCaption, bool& Accept) {
  // Done before the handler runs, so the owner already sees the menu restored and CaptionEditing
  // false.
  FPopup.Restore();
  FCaptionEditing = false;
  if (OnCaptionEdited) OnCaptionEdited(this, Item, NewCaption, Accept);
}

// Column 1 is the second one; with fewer columns the range check makes this a no-op.
void TListViewEx::DoListViewAutoSize() { AutoAdjustColumnWidth(1); }

bool TListViewEx::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) {
  // Qt also calls edit for clicks and other events that open nothing. Testing the trigger first
  // keeps the owner from being told of those: a double click does not match EditKeyPressed and
  // goes straight to Qt.
  const bool opening = Index.isValid() && state() != QAbstractItemView::EditingState && !FReadOnly &&
                       (Trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & Trigger));
  if (!opening) return QListView::edit(Index, Trigger, Event);
  bool allow = true;
  RunGuarded(QStringLiteral("ListView caption edit"), [&] { DoCaptionEditBegin(Index.row(), allow); });
  if (!allow) {
    // A refused edit leaves the list as it was.
    FPopup.Restore();
    FCaptionEditing = false;
    return false;
  }
  OutputDebugText(QStringLiteral("LVN_BEGINLABELEDIT 発生"));
  // Set before the editor opens, so that commitData and EndCaptionEdit find only values of this
  // edit.
  FCaptionEditRow = Index.row();
  FCaptionCommitted = false;
  FCaptionText.clear();
  if (!QListView::edit(Index, Trigger, Event)) {
    // With no row noted, a later closeEditor has nothing to report.
    FCaptionEditRow = -1;
    FPopup.Restore();
    FCaptionEditing = false;
    return false;
  }
  return true;
}

// Qt calls this before closeEditor when an edit is confirmed, and not when it is cancelled with
// Escape; the flag carries that difference to EndCaptionEdit.
void TListViewEx::commitData(QWidget* Editor) {
  // The caption reaches the row only through the end-of-edit hook below.
  if (auto* line = qobject_cast<QLineEdit*>(Editor)) {
    FCaptionCommitted = true;
    FCaptionText = line->text();
  }
}

void TListViewEx::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
  // Must run before the base call: after Tab, Qt opens the editor of the next row from there, and
  // that edit reuses the same fields.
  RunGuarded(QStringLiteral("ListView caption edit"), [&] { EndCaptionEdit(); });
  QListView::closeEditor(Editor, Hint);
}

void TListViewEx::EndCaptionEdit() {
  OutputDebugText(QStringLiteral("LVN_ENDLABELEDIT 発生"));
  const int row = FCaptionEditRow;
  // Cleared before the owner is called, so one edit is reported once even if the editor is closed
  // again meanwhile.
  FCaptionEditRow = -1;
  if (row < 0) return;
  bool accept = FCaptionCommitted;
  const QString text = FCaptionCommitted ? FCaptionText : QString();
  if (FCaptionCommitted)
    OutputDebugText(QStringLiteral("New Caption = ") + text);
  else
    OutputDebugText(QStringLiteral("pszText = nil → キャンセル判定"));
  // Kept in locals because the handler may start another edit, which resets the fields. After
  // Enter, accept starts true; after Escape it starts false with an empty text.
  const bool delivered = FCaptionCommitted;
  FCaptionCommitted = false;
  DoCaptionEdited(row, text, accept);
  // A cancelled edit delivered no text: the caption stays whatever the owner says.
  if (accept && delivered) FItems->SetCaption(row, text);
}

void TListViewEx::resizeEvent(QResizeEvent* Event) {
  // The queued call belongs to this list, so Qt drops it if the list is destroyed first.
  QListView::resizeEvent(Event);
  // Once the resize has settled, the stretched column takes the free width.
  QMetaObject::invokeMethod(
      this, [this] { RunGuarded(QStringLiteral("ListView autosize"), [this] { DoListViewAutoSize(); }); },
      Qt::QueuedConnection);
}

void TListViewEx::wheelEvent(QWheelEvent* Event) {
  bool handled = false;
  RunGuarded(QStringLiteral("ListView wheel"),
             [&] { DoWheelScrollRequest(Event->angleDelta().y(), Event->modifiers(), handled); });
  if (handled) {
    Event->accept();
    return;
  }
  QListView::wheelEvent(Event);
  // Scrolling brings another row under a pointer that has not moved, so the hint is looked up
  // again from the global cursor position.
  const QPoint pos = viewport()->mapFromGlobal(CursorPos());
  RunGuarded(QStringLiteral("ListView hint"), [&] { UpdateHint(pos.x(), pos.y()); });
}

void TListViewEx::mouseMoveEvent(QMouseEvent* Event) {
  QListView::mouseMoveEvent(Event);
  const QPoint pos = Event->position().toPoint();
  RunGuarded(QStringLiteral("ListView hint"), [&] { UpdateHint(pos.x(), pos.y()); });
}

bool TListViewEx::event(QEvent* Event) {
  // An editor ignores the Enter that ends its edit (the edit itself ends a
  // moment later), and Qt hands the ignored key up to the list: there it
  // would open the row as a second action of the same key.
  if (Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    const QWidget* focus = QApplication::focusWidget();
    // Only a focused child of the list, such as the editor, has its Enter swallowed; with the
    // focus on the list itself the key goes on to QListView.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focus && focus != this && isAncestorOf(focus)) {
      Event->accept();
      return true;
    }
  }
  return QListView::event(Event);
}

bool TListViewEx::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(Event);
    // Without mouse tracking a pointer that only rests on a row sends no
    // move: the hint is asked for where the pointer is now.
    RunGuarded(QStringLiteral("ListView hint"), [&] { UpdateHint(help->pos().x(), help->pos().y()); });
    const QModelIndex index = indexAt(help->pos());
    // Over empty space UpdateHint leaves the old row and text in place; the row test keeps that
    // stale hint from showing.
    if (index.isValid() && index.row() == FLastIndex && !FLastHintText.isEmpty())
      QToolTip::showText(help->globalPos(), FLastHintText, viewport());
    else
      QToolTip::hideText();
    return true;
  }
  return QListView::viewportEvent(Event);
}

void TListViewEx::contextMenuEvent(QContextMenuEvent* Event) {
  if (!FPopup.Popup(Event->globalPos())) QListView::contextMenuEvent(Event);
}

bool TListViewEx::HeaderShown() const {
  return FViewStyle == TViewStyle::vsReport && FShowColumnHeaders && ColumnCount() > 0;
}

void TListViewEx::updateGeometries() {
  const bool showHeader = HeaderShown();
  const int height = showHeader ? FHeader->sizeHint().height() : 0;
  // The margin makes room for the header and moves the viewport, so its geometry is read only
  // afterwards. With a header of 24 and the viewport starting at 25, the header starts at 1.
  setViewportMargins(0, height, 0, 0);
  const QRect area = viewport()->geometry();
  FHeader->setGeometry(area.left(), area.top() - height, area.width(), height);
  FHeader->setVisible(showHeader);
  QListView::updateGeometries();
  // Comes after the base call, which may change the range and value of the scroll bar.
  FHeader->setOffset(horizontalScrollBar()->value());
}

void TListViewEx::scrollContentsBy(int DX, int DY) {
  QListView::scrollContentsBy(DX, DY);
  // The header is no part of the scrolled viewport, so it has to follow sideways movement by hand;
  // vertical scrolling leaves it alone.
  if (DX != 0) FHeader->setOffset(horizontalScrollBar()->value());
}
