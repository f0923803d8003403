#include "controls/listviewrtti.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "controls/listvieweditplugin.h"
#include "persistence/colorbgr.h"

namespace {

// Text starts this far into a cell, and a cell ends this far short of its
// column's right edge.
constexpr int kCaptionMargin = 5;
constexpr int kCaptionRightGap = 8;
// Long enough to read two sentences; the next edit takes it away sooner.
constexpr int kRefusalShownMs = 8000;

}  // namespace

TListViewRTTI::TListViewRTTI(QWidget* AOwner) : TListViewEdit(AOwner) {
  SetFixedStyle(TListViewEditFixedStyle::fsVerticalFixedColumn);
  SetViewStyle(TViewStyle::vsReport);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // A child of the viewport rather than a tool tip: a tool tip goes at the
  // release of the very Enter that was refused.
  FRefusalNote = new QLabel(viewport());
  FRefusalNote->setObjectName(QStringLiteral("RefusalNote"));
  FRefusalNote->setWordWrap(true);
  FRefusalNote->setAutoFillBackground(true);
  FRefusalNote->setFrameShape(QFrame::Box);
  FRefusalNote->setMargin(3);
  FRefusalNote->setBackgroundRole(QPalette::ToolTipBase);
  FRefusalNote->setForegroundRole(QPalette::ToolTipText);
  FRefusalNote->hide();
  FRefusalTimer = new QTimer(this);
  FRefusalTimer->setSingleShot(true);
  connect(FRefusalTimer, &QTimer::timeout, FRefusalNote, &QWidget::hide);
}

TListViewRowItem* TListViewRTTI::GetRTTINames(const QString& Name) { return RowSettings().PNames(Name); }

TListViewRowItem* TListViewRTTI::AddCaption(const QString& PName, const QString& Caption, const QString& Hint,
                                            const QColor& aColor, int aType) {
  TListViewRowItem* row = GetRTTINames(PName);
  row->AddCaption(Caption, Hint, aColor, aType);
  return row;
}

void TListViewRTTI::SetFixedWidth(int Value) {
  FFixedWidth = Value;
  if (ColumnCount() > 0) SetColumnWidth(0, Value);
}

int TListViewRTTI::CaptionFitWidth(const QString& Caption) const {
  return fontMetrics().horizontalAdvance(Caption) + kCaptionMargin + kCaptionRightGap;
}

void TListViewRTTI::BuildColumns() {
  ClearColumns();
  AddColumn(QStringLiteral("名称"), FFixedWidth);
  AddColumn(QStringLiteral("値"), 50);
  AdjustColumnsToHeader();
  ColumnAlign(1);
}

void TListViewRTTI::LoadFromObject(QObject* aObject) {
  // A list above may reload and show another object while a value is half
  // typed: that value belongs to the object it was typed for, and an Enter
  // after the reload must not write it into the new one. The same object
  // shown again keeps its editor.
  if (Edited() && (!aObject || aObject != FPropertys.Object())) EditCancelled();
  FPropertys.LoadFromObject(aObject);
  setUpdatesEnabled(false);
  Items()->Clear();
  VisibleIndexes().clear();
  for (int i = 0; i < RowSettings().Count(); ++i)
    if (RowSettings().Rows(i)->EditType != 0) VisibleIndexes().append(i);
  BuildColumns();
  setUpdatesEnabled(true);
  Refresh();
  DoListViewAutoSize();
}

QString TListViewRTTI::CellValue(const TListViewRowItem& Row) const {
  // A choice by number or by attached number reads an enumeration as the
  // number it writes back: by its name it would match none of its choices
  // and the cell would show nothing, or the identifier, to the user.
  if (Row.EditType == EditIdComboBox || Row.EditType == EditIdComboBoxObject)
    if (const auto value = FPropertys.EnumValue(Row.PName)) return QString::number(*value);
  return FPropertys.GetValue(Row.PName);
}

QString TListViewRTTI::RowProperty(int Index) {
  const TListViewRowItem* setting = CellSetting(1, Index);
  return setting ? setting->PName : QString();
}

void TListViewRTTI::Refresh() {
  TListViewItems* items = Items();
  const int rows = int(VisibleIndexes().size());
  for (int n = 0; n < rows; ++n) {
    TListViewRowItem* setting = RowSettings().Rows(VisibleIndexes()[n]);
    if (n >= items->Count()) items->Add();
    setting->Value = CellValue(*setting);
    items->SetCaption(n, setting->PName);
    items->SetSubItem(n, 0, setting->Value);
  }
  while (items->Count() > rows) items->Delete(items->Count() - 1);
  viewport()->update();
}

void TListViewRTTI::EditBegin(int EditColumn) {
  HideRefusal();
  TListViewEdit::EditBegin(EditColumn);
}

void TListViewRTTI::ShowRefusal(int Index, const QString& Text) {
  const QRect cell = CellRect(1, Index);
  const int left = qMax(0, qMin(cell.left(), viewport()->width() - 160));
  const int width = qMax(1, viewport()->width() - left);
  FRefusalNote->setText(Text);
  FRefusalNote->setFixedWidth(width);
  FRefusalNote->setFixedHeight(FRefusalNote->heightForWidth(width));
  // Under the cell where there is room, over it otherwise.
  int top = cell.bottom() + 1;
  if (top + FRefusalNote->height() > viewport()->height()) top = qMax(0, cell.top() - FRefusalNote->height());
  FRefusalNote->move(left, top);
  FRefusalNote->show();
  FRefusalNote->raise();
  FRefusalTimer->start(kRefusalShownMs);
}

void TListViewRTTI::HideRefusal() {
  FRefusalTimer->stop();
  FRefusalNote->hide();
}

void TListViewRTTI::Clear() {
  HideRefusal();
  TListViewEdit::Clear();
  ClearColumns();
  BuildColumns();
  Items()->Clear();
  RowSettings().Clear();
  VisibleIndexes().clear();
}

void TListViewRTTI::DoChanging(QString& EditStr, int aColumn, int aIndex) {
  // The editor starts from the object's value, not from the cell's text.
  const TListViewRowItem* setting = CellSetting(1, aIndex);
  EditStr = setting ? CellValue(*setting) : QString();
  TListViewEdit::DoChanging(EditStr, aColumn, aIndex);
}

void TListViewRTTI::DoChange(const QString& EditStr, int aColumn, int aIndex) {
  const QString refusal = FPropertys.SetValue(RowProperty(aIndex), EditStr);
  if (!refusal.isEmpty()) {
    // The cell goes back to the value the object kept, and nothing changed.
    Refresh();
    ShowRefusal(aIndex,
                QStringLiteral("%1: 「%2」は使えません。%3").arg(RowCaption(aIndex), EditStr, refusal));
    return;
  }
  HideRefusal();
  if (TListViewRowItem* setting = CellSetting(aColumn, aIndex)) setting->Value = EditStr;
  Refresh();
  TListViewEdit::DoChange(EditStr, aColumn, aIndex);
  if (OnDataChange) OnDataChange(this);
}

QString TListViewRTTI::RowCaption(int Index) {
  const TListViewRowItem* setting = CellSetting(0, Index);
  if (!setting) return QString();
  return setting->Caption.isEmpty() ? Items()->Caption(Index) : setting->Caption;
}

QString TListViewRTTI::DrawnCaption(int Index) {
  // The caption column has a designed width; a longer caption ends in an
  // ellipsis and its hint gives it whole.
  return fontMetrics().elidedText(RowCaption(Index), Qt::ElideRight, qMax(0, CaptionRoom()));
}

int TListViewRTTI::CaptionRoom() const { return ColumnWidth(0) - kCaptionMargin - kCaptionRightGap; }

QString TListViewRTTI::CellHintAt(int C, int R) {
  const QString hint = TListViewEdit::CellHintAt(C, R);
  if (C != 0 || DrawnCaption(R) == RowCaption(R)) return hint;
  return hint.isEmpty() ? RowCaption(R) : RowCaption(R) + u'\n' + hint;
}

void TListViewRTTI::DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) {
  Painter.fillRect(Rect, State.Selected || State.Focused ? ColorFromBGR(0xCCCCCC) : QColor(Qt::white));
  if (ColumnCount() == 0 || VisibleIndexes().isEmpty()) return;
  TListViewRowItem* setting = CellSetting(0, Index);
  if (!setting) return;
  // The caption cell, raised like a button.
  const QRect caption(Rect.left(), Rect.top(), ColumnWidth(0), Rect.height() - 1);
  Painter.fillRect(caption, setting->ColorBack);
  Painter.setPen(Qt::white);
  Painter.drawLine(caption.topLeft(), caption.bottomLeft());
  Painter.drawLine(caption.topLeft(), caption.topRight());
  Painter.setPen(ColorFromBGR(0x808080));
  Painter.drawLine(caption.topRight(), caption.bottomRight());
  Painter.drawLine(caption.bottomLeft(), caption.bottomRight());

  for (int c = 0; c < ColumnCount(); ++c) {
    QRect cell(Rect.left() + ColumnLeft(c), Rect.top(), 0, Rect.height());
    cell.setRight(Rect.left() + ColumnRight(c) - kCaptionRightGap);
    if (c == 0) {
      setting->Value = GetCells(0, Index);
      Painter.setPen(setting->ColorFont);
      DrawTextAt(Painter, cell, cell.left() + kCaptionMargin, cell.top() + 2, DrawnCaption(Index));
      continue;
    }
    setting->Value = CellValue(*setting);
    cell.setLeft(cell.left() + kCaptionMargin);
    Painter.setPen(Qt::black);
    ListViewEditPluginList().Draw(setting->EditType, Painter, cell, *setting);
  }
}
