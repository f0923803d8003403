#pragma once

#include <QString>

class QListWidget;
class QObject;

// Row work shared by the list boxes whose rows mirror a list of objects: each
// row shows a text and carries its object (not owned by the row).

// Inserts a row at Index (count appends) showing Text and carrying Object.
void InsertObjectRow(QListWidget& List, int Index, const QString& Text, QObject* Object);
// The object row Index carries; null outside the rows.
QObject* RowObject(const QListWidget& List, int Index);
// The row the item operations work on: the current row when it is selected,
// else the lowest selected row; -1 when none.
int SelectedRow(const QListWidget& List);
// Makes Index the only selected and current row and scrolls it into view;
// an index outside the rows leaves no row selected.
void SelectOnlyRow(QListWidget& List, int Index);
// Swaps the texts and objects of two rows.
void ExchangeObjectRows(QListWidget& List, int Index1, int Index2);
