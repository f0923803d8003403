/*
 * Keeps rows that each carry a text and an object pointer, stored under Qt::UserRole, and works
 * out or sets the selected row.
 */
#include "controls/listboxrows.h"

#include <QListWidget>

void InsertObjectRow(QListWidget& List, int Index, const QString& Text, QObject* Object) {
  auto* row = new QListWidgetItem(Text);
  row->setData(Qt::UserRole, QVariant::fromValue(Object));
  // The list widget takes ownership of the row item, but not of Object.
  List.insertItem(Index, row);
}

QObject* RowObject(const QListWidget& List, int Index) {
  if (Index < 0 || Index >= List.count()) return nullptr;
  return List.item(Index)->data(Qt::UserRole).value<QObject*>();
}

int SelectedRow(const QListWidget& List) {
  if (List.currentItem() && List.currentItem()->isSelected()) return List.currentRow();
  int lowest = -1;
  // The order of selectedItems() is not relied on: rows 5, 2 and 7 give 2.
  for (const QListWidgetItem* selected : List.selectedItems()) {
    const int row = List.row(selected);
    if (lowest < 0 || row < lowest) lowest = row;
  }
  return lowest;
}

void SelectOnlyRow(QListWidget& List, int Index) {
  if (Index < 0 || Index >= List.count()) {
    List.clearSelection();
    List.setCurrentRow(-1);
    return;
  }
  List.setCurrentRow(Index, QItemSelectionModel::ClearAndSelect);
  List.scrollToItem(List.item(Index));
}

void ExchangeObjectRows(QListWidget& List, int Index1, int Index2) {
  // Both indexes must be existing rows. Only contents are swapped, so the selection stays at its
  // position and the caller moves it if it should follow the entry.
  QListWidgetItem* a = List.item(Index1);
  QListWidgetItem* b = List.item(Index2);
  const QString text = a->text();
  const QVariant object = a->data(Qt::UserRole);
  a->setText(b->text());
  a->setData(Qt::UserRole, b->data(Qt::UserRole));
  b->setText(text);
  b->setData(Qt::UserRole, object);
}
