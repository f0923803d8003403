/*
 * Turns a report list into a grid of cells edited in place. A double click, Enter or a typed
 * character leads to EditBegin, which notes the cell, loads its text into the setting and asks the
 * process-wide registry to open an editor over it. The editor answers through two callbacks,
 * ending in EditAccepted, which writes the cell, or EditCancelled, which does not. FEdited says
 * that an edit is running; both endings clear it before they touch the widgets, so a second report
 * finds nothing to do. Scrolling and clearing the list cancel the edit.
 */
#include "controls/listviewedit.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "controls/guardedcall.h"
#include "controls/listvieweditplugin.h"
#include "persistence/colorbgr.h"

TListViewEdit::TListViewEdit(QWidget* AOwner) : TListViewEx(AOwner) {
  // Captions are never edited here; the cells have their own editors.
  SetReadOnly(true);
  // Without tracking, moves arrive only while a button is held, and the hint would not follow the
  // pointer.
  setMouseTracking(true);
}

TListViewEdit::~TListViewEdit() {
  // The open editor's control is a child of this list and goes with it; the
  // editor only holds a guarded pointer to it. Its reports (the focus loss of
  // tearing the window down) must no longer reach this list.
  FEdited = false;
  if (FEditor) {
    FEditor->OnEdited = nullptr;
    FEditor->OnEditCancel = nullptr;
  }
}

// Adds up the right edges of the columns, shifted by the scroll. Widths 100 and 50 scrolled by 30
// give edges 70 and 120: X 69 is column 0, 70 is column 1, 120 is past the last.
int TListViewEdit::ColumnAt(int X) const {
  int left = -horizontalOffset();
  for (int c = 0; c < ColumnCount(); ++c) {
    left += ColumnWidth(c);
    if (left > X) return c;
  }
  return -1;
}

int TListViewEdit::Column() const { return ColumnAt(viewport()->mapFromGlobal(CursorPos()).x()); }

TListViewRowItem* TListViewEdit::GetSettings(int Index) {
  if (Index < 0) return nullptr;
  while (FRowSettings.Count() <= Index) FRowSettings.AddNew();
  return FRowSettings.Rows(Index);
}

// The style picks column or row as the index, and a filled FVisibleIndexes then translates it.
// With {2, 5} index 1 gives setting 5, while index 2 gives -1 and so null, which callers must
// expect.
TListViewRowItem* TListViewEdit::CellSetting(int C, int R) {
  int index = FFixedStyle == TListViewEditFixedStyle::fsHorizontal ? C : R;
  if (!FVisibleIndexes.isEmpty()) index = FVisibleIndexes.value(index, -1);
  return GetSettings(index);
}

QRect TListViewEdit::CellRect(int C, int R) const {
  if (C < 0 || C >= ColumnCount() || !Items()->IsValid(R)) return QRect();
  const QRect row = visualRect(Items()->index(R));
  return QRect(ColumnLeft(C) - horizontalOffset(), row.top(), ColumnWidth(C), row.height());
}

// Scrolls no further than needed: at 100 with a viewport of 200, a column from 280 to 340 moves
// the bar to 140.
void TListViewEdit::EnsureEditingColumnVisible(int AColLeft, int AColRight) {
  const int p = horizontalScrollBar()->value();
  const int w = viewport()->width();
  if (AColLeft < p)
    horizontalScrollBar()->setValue(AColLeft);
  else if (AColRight > p + w)
    horizontalScrollBar()->setValue(p + (AColRight - p - w));
}

void TListViewEdit::ScrollToColumn(int AColumn) {
  if (!Header() || AColumn < 0) return;
  int position = 0;
  for (int c = 0; c < qMin(AColumn, ColumnCount()); ++c) position += qMax(0, ColumnWidth(c));
  horizontalScrollBar()->setValue(position);
}

void TListViewEdit::EditBegin(int EditColumn) {
  // One editor at a time: an open one closes before another opens.
  if (FEdited) EditCancelled();
  const int column = EditColumn == -1 ? Column() : EditColumn;
  // Stored before the checks below, so after a refused call they name the refused cell; it is
  // FEdited that tells whether an edit runs.
  FEditColumn = column;
  FEditIndex = ItemIndex();
  if (column < 0 || column >= ColumnCount() ||
      (FFixedStyle == TListViewEditFixedStyle::fsVerticalFixedColumn && column == 0))
    return;
  // Scrolling comes before CellRect, which depends on the offset, and before FEdited is set, since
  // scrollContentsBy would cancel the edit.
  if (ViewStyle() == TViewStyle::vsReport)
    EnsureEditingColumnVisible(ColumnLeft(column), ColumnLeft(column) + ColumnWidth(column));
  if (FEditIndex < 0) return;
  TListViewRowItem* setting = CellSetting(column, FEditIndex);
  if (!setting) return;
  const QRect rect = CellRect(column, FEditIndex);
  QString text = GetCells(column, FEditIndex);
  DoChanging(text, column, FEditIndex);
  setting->Value = text;
  setting->Data = Items()->Data(FEditIndex);
  Popup().Park();
  // Set before the registry is called, because both report handlers ignore everything while it is
  // false, even a report made during the start.
  FEdited = true;

  TListViewEditPluginList& registry = ListViewEditPluginList();
  // The registry is shared by the whole process, so this list's handler stands in it for this one
  // start and the previous handler is put back after it.
  auto lent = registry.OnSettingInstance;
  registry.OnSettingInstance = [this](TListViewEditPlugin* Instance) { DoSettingInstance(Instance); };
  QWidget* component = nullptr;
  // The editor belongs to the registry and can outlive the list, so its callbacks test this
  // pointer first.
  const QPointer<TListViewEdit> self(this);
  FEditor = registry.BeginEdit(
      viewport(), component, setting->EditType, rect, *setting,
      [self](QObject*, const QString& EditStr) {
        if (self) RunGuarded(QStringLiteral("Cell accept"), [&] { self->EditAccepted(EditStr); });
      },
      [self](QObject*) {
        if (self) RunGuarded(QStringLiteral("Cell cancel"), [&] { self->EditCancelled(); });
      });
  registry.OnSettingInstance = lent;
  FComponentEdit = component;
  if (!component) {
    // No editor opened (read-only cell, unknown id, nothing to choose): the
    // list is left as it was.
    FEdited = false;
    Popup().Restore();
  }
}

void TListViewEdit::Clear() {
  EditCancelled();
  TListViewEx::Clear();
}

void TListViewEdit::EditAccepted(const QString& EditStr) {
  if (!FEdited) return;
  // Cleared first: hiding the editor takes its focus, and that report of a
  // cancel must find the edit over.
  FEdited = false;
  SetCells(FEditColumn, FEditIndex, EditStr);
  DoChange(EditStr, FEditColumn, FEditIndex);
  if (FComponentEdit) FComponentEdit->hide();
  Popup().Restore();
  setFocus(Qt::OtherFocusReason);
  viewport()->update();
}

void TListViewEdit::EditCancelled() {
  if (!FEdited) return;
  FEdited = false;
  if (FComponentEdit) FComponentEdit->hide();
  Popup().Restore();
  setFocus(Qt::OtherFocusReason);
}

void TListViewEdit::DoChanging(QString& EditStr, int aColumn, int aIndex) {
  if (OnChanging) OnChanging(this, EditStr, aColumn, aIndex);
}

void TListViewEdit::DoChange(const QString& EditStr, int aColumn, int aIndex) {
  if (OnChange) OnChange(this, EditStr, aColumn, aIndex);
}

void TListViewEdit::DoSettingInstance(TListViewEditPlugin* Instance) {
  if (OnSettingInstance) OnSettingInstance(Instance);
}

void TListViewEdit::mouseDoubleClickEvent(QMouseEvent* Event) {
  RunGuarded(QStringLiteral("Cell edit"), [this] { EditBegin(-1); });
  TListViewEx::mouseDoubleClickEvent(Event);
}

void TListViewEdit::keyPressEvent(QKeyEvent* Event) {
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && ItemIndex() >= 0) {
    // Enter is used up even when no editor opens, whereas a typed key that opens none goes on to
    // the base class.
    Event->accept();
    RunGuarded(QStringLiteral("Cell edit"), [this] { EditBegin(-1); });
    return;
  }
  if (TypesText(Event) && ItemIndex() >= 0 && !FEdited) {
    bool typed = false;
    RunGuarded(QStringLiteral("Cell edit"), [&] { typed = TypeIntoCell(Event); });
    if (typed) {
      Event->accept();
      return;
    }
  }
  TListViewEx::keyPressEvent(Event);
}

// Shift is not among the command keys, so capitals count as text; Backspace and Esc carry control
// characters, which isPrint refuses.
bool TListViewEdit::TypesText(const QKeyEvent* Event) {
  const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  return !Event->text().isEmpty() && Event->text().at(0).isPrint() && !(Event->modifiers() & commands);
}

bool TListViewEdit::TypeIntoCell(const QKeyEvent* Event) {
  // A user who clicked a cell and types means that cell; over the caption
  // column (or outside the columns) the value next to it.
  const bool captions = FFixedStyle == TListViewEditFixedStyle::fsVerticalFixedColumn;
  int column = Column();
  if (column < 0 || (captions && column == 0)) column = captions ? 1 : 0;
  EditBegin(column);
  if (!FEdited || !FComponentEdit) return false;
  // The editor may have put the focus on a child of its control; the key goes there, and to the
  // control itself when the focus lies elsewhere.
  QWidget* target = QApplication::focusWidget();
  if (!target || (target != FComponentEdit && !FComponentEdit->isAncestorOf(target))) target = FComponentEdit;
  QKeyEvent key(Event->type(), Event->key(), Event->modifiers(), Event->text(), Event->isAutoRepeat(),
                Event->count());
  QApplication::sendEvent(target, &key);
  return true;
}

void TListViewEdit::mouseMoveEvent(QMouseEvent* Event) {
  TListViewEx::mouseMoveEvent(Event);
  const QPoint pos = Event->position().toPoint();
  const QModelIndex row = indexAt(pos);
  const int column = ColumnAt(pos.x());
  FCellHint.clear();
  if (row.isValid() && column >= 0) FCellHint = CellHintAt(column, row.row());
}

QString TListViewEdit::CellHintAt(int C, int R) {
  const TListViewRowItem* setting = CellSetting(C, R);
  return setting ? setting->Hint : QString();
}

bool TListViewEdit::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(Event);
    if (FCellHint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), FCellHint, viewport());
    // Handled here even without a hint, so the base class does not go on to show a tooltip of its
    // own.
    return true;
  }
  return TListViewEx::viewportEvent(Event);
}

void TListViewEdit::wheelEvent(QWheelEvent* Event) {
  TListViewEx::wheelEvent(Event);
  // A wheel turn at the end of the range scrolls nothing and does not reach scrollContentsBy, so
  // the edit is cancelled here too.
  RunGuarded(QStringLiteral("Cell cancel"), [this] { EditCancelled(); });
}

void TListViewEdit::scrollContentsBy(int DX, int DY) {
  TListViewEx::scrollContentsBy(DX, DY);
  RunGuarded(QStringLiteral("Cell cancel"), [this] { EditCancelled(); });
}

void TListViewEdit::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  int imageWidth = 0;
  const int image = Items()->ImageIndex(Index);
  if (ImagesAttached() && image >= 0 && image < Images().Count()) {
    // Six pixels stay free on each side: images 48 wide in a row 48 high give a 36 by 36 icon and
    // an indent of 40. Rows 12 high or less get no icon.
    const QRect icon = QRect(Rect.left(), Rect.top(), Images().Width(), Rect.height()).adjusted(6, 6, -6, -6);
    if (icon.isValid()) {
      Painter.drawPixmap(icon, Images().Image(image));
      imageWidth = icon.width() + 4;
      if (State.Selected || State.Hot) {
        const int frame = State.Selected ? 4 : 2;
        Painter.setPen(QPen(State.Selected ? QColor(Qt::red) : ColorFromBGR(0xF0CAA6), frame));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(icon.adjusted(-frame / 2, -frame / 2, frame / 2, frame / 2));
      }
    }
  }
  for (int c = 0; c < ColumnCount(); ++c) {
    const QString text = GetCells(c, Index);
    // Where one setting serves a whole row, Value ends up as the last column's text, so EditBegin
    // loads it anew.
    if (TListViewRowItem* setting = CellSetting(c, Index)) setting->Value = text;
    QRect cell(Rect.left() + ColumnLeft(c) + (c == 0 ? imageWidth : 0), Rect.top(), 0, Rect.height());
    cell.setRight(Rect.left() + ColumnRight(c) - 8);
    if (FFixedStyle == TListViewEditFixedStyle::fsVerticalFixedColumn && c == 0) {
      const TListViewRowItem* setting = CellSetting(c, Index);
      Painter.setPen(setting ? setting->ColorFont : QColor(Qt::black));
      const QString caption =
          setting && !setting->Caption.isEmpty() ? setting->Caption : Items()->Caption(Index);
      DrawTextAt(Painter, cell, cell.left() + 5, cell.top() + 2, caption);
      continue;
    }
    Painter.fillRect(cell, State.Selected ? kGradientActiveCaption
                           : State.Hot    ? kGradientInactiveCaption
                                          : QColor(Qt::white));
    Painter.setPen(Qt::black);
    DrawCellText(Painter, cell, text);
  }
}
