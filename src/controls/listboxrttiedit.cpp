/*
 * Keeps the rows of a list box in step with a stored list of entries, so that row i shows entry i.
 * Each operation finds its row through SelectedIndex, changes the stored list and the rows alike,
 * and then saves the file, reports a data change, or both. ShowListBase connects a list; with none
 * connected, the operations leave the rows alone.
 */
#include "controls/listboxrttiedit.h"

#include <QPainter>
#include <algorithm>

#include "controls/formconfirmdialog.h"
#include "controls/listboxrows.h"
#include "controls/rowstripes.h"

namespace {

const QString kCopySuffix = QStringLiteral("（コピー）");

}  // namespace

void DrawStripedEditRow(QPainter& Painter, int Index, const QRect& Rect, bool Active, const QString& Text) {
  const TStripeColors colors = StripeColors(Index, Active);
  Painter.fillRect(Rect, colors.Back);
  Painter.setPen(colors.Text);
  DrawTextAt(Painter, Rect, Rect.left() + kStripeTextDX, Rect.top() + kStripeTextDY, Text);
}

TListBoxRTTIEditBase::TListBoxRTTIEditBase(QWidget* AOwner)
    : TListBoxEdit(AOwner), FDialog(new TFormConfirmDialog(this)) {}

void TListBoxRTTIEditBase::ShowListBase(TRTTIPersistentIniListBase* List) {
  // An open edit belongs to a row of the old list and is dropped, so that its text cannot land on
  // an entry of the new one.
  if (IsEditing()) EndEdit(false);
  FList = List;
  setUpdatesEnabled(false);
  clear();
  if (FList)
    for (int i = 0; i < FList->Count(); ++i) InsertRow(i, static_cast<TListBoxRTTIItem*>(FList->ItemAt(i)));
  setUpdatesEnabled(true);
}

TListBoxRTTIItem* TListBoxRTTIEditBase::RowItem(int Index) const {
  return qobject_cast<TListBoxRTTIItem*>(RowObject(*this, Index));
}

int TListBoxRTTIEditBase::SelectedIndex() const { return SelectedRow(*this); }

bool TListBoxRTTIEditBase::HasItem(int Index) const {
  // Checks both counts, since callers use the index on the list and on the rows.
  return FList && Index >= 0 && Index < FList->Count() && Index < count();
}

void TListBoxRTTIEditBase::InsertRow(int Index, TListBoxRTTIItem* Item) {
  InsertObjectRow(*this, Index, Item->Caption(), Item);
}

TListBoxRTTIItem* TListBoxRTTIEditBase::NewItemAtSelection() {
  if (!FList) return nullptr;
  const int selected = SelectedIndex();
  // Rows and list agree, but a row past the list's end would make InsertNew raise.
  const int index = selected >= 0 && selected <= FList->Count() ? selected : -1;
  TListBoxRTTIItem* item = NewListItem(index);
  item->SetCaption(FDefaultCaption);
  // With row 2 selected, the new entry becomes 2 and the old one moves to 3; index -1 appends to
  // both.
  InsertRow(index < 0 ? count() : index, item);
  DoDataChange();
  return item;
}

TListBoxRTTIItem* TListBoxRTTIEditBase::CopySelectedItem() {
  const int index = SelectedIndex();
  if (!HasItem(index)) return nullptr;
  auto* source = static_cast<TListBoxRTTIItem*>(FList->ItemAt(index));
  // A copy of the last of five entries goes in at 5, the end of the list.
  TListBoxRTTIItem* copy = NewListItem(index + 1);
  copy->Assign(source);
  // Set after Assign, so the suffixed caption stands whatever Assign copied.
  copy->SetCaption(source->Caption() + kCopySuffix);
  InsertRow(index + 1, copy);
  FList->SaveToFile();
  DoDataChange();
  return copy;
}

void TListBoxRTTIEditBase::ItemDelete() {
  if (!FList) return;
  QList<int> rows;
  for (const QListWidgetItem* selected : selectedItems()) rows.append(row(selected));
  std::sort(rows.begin(), rows.end());
  // With five rows, two selected and a minimum of four, three would remain, so nothing is deleted.
  if (rows.isEmpty() || count() - rows.size() < FMinItemCount) return;
  if (IsEditing()) EndEdit(false);
  const TListBoxRTTIItem* first = HasItem(rows.first()) ? RowItem(rows.first()) : nullptr;
  if (FDialog->Execute(DeleteQuestion(first ? first->Caption() : item(rows.first())->text(),
                                      int(rows.size()))) != TFormConfirmDialog::kResultOk)
    return;
  // The question ran an event loop: the list may have been replaced meanwhile.
  if (!FList || rows.last() >= count()) return;
  // Going from the highest row down keeps the remaining indexes valid: with rows 1 and 3, deleting
  // 1 first would move 3 to 2.
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
    const int index = *it;
    if (!HasItem(index)) continue;
    auto* item = static_cast<TListBoxRTTIItem*>(FList->ItemAt(index));
    item->DeleteItem();
    // The handler runs before FList->Delete, while the entry still exists.
    if (OnDeleteItem) OnDeleteItem(this, item);
    FList->Delete(index);
    // takeItem gives up ownership of the row item, so it has to be deleted here.
    delete takeItem(index);
  }
  FList->SaveToFile();
  // Selects the row that moved into the first gap, or the new last one: deleting row 4 of five
  // selects 3.
  SelectOnlyRow(*this, count() > 0 ? qMin(rows.first(), count() - 1) : -1);
}

void TListBoxRTTIEditBase::ItemUp() {
  const int index = SelectedIndex();
  if (index <= 0 || !HasItem(index)) return;
  FList->Exchange(index, index - 1);
  // List and rows are swapped together, and the selection then follows the moved entry.
  ExchangeObjectRows(*this, index, index - 1);
  SelectOnlyRow(*this, index - 1);
  DoDataChange();
}

void TListBoxRTTIEditBase::ItemDown() {
  const int index = SelectedIndex();
  // Testing the row below also rules out the last row.
  if (index < 0 || !HasItem(index + 1)) return;
  FList->Exchange(index, index + 1);
  ExchangeObjectRows(*this, index, index + 1);
  SelectOnlyRow(*this, index + 1);
  DoDataChange();
}

void TListBoxRTTIEditBase::ItemReName() {
  const int index = SelectedIndex();
  if (index >= 0) BeginEdit(index);
}

void TListBoxRTTIEditBase::DoEdited(int Index, const QString& NewText) {
  if (Index != -1 && HasItem(Index)) {
    static_cast<TListBoxRTTIItem*>(FList->ItemAt(Index))->SetCaption(NewText);
    // The row is updated before OnDataChange, so its handler sees the new text; OnEdited follows
    // from the base class.
    item(Index)->setText(NewText);
    DoDataChange();
  }
  TListBoxEdit::DoEdited(Index, NewText);
}

void TListBoxRTTIEditBase::DoDataChange() {
  if (OnDataChange) OnDataChange(this);
}
