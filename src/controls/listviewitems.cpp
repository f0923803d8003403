/*
 * Keeps the rows in one flat list and presents them to Qt as a single-column model. Adding and
 * removing rows is wrapped in Qt's begin and end calls so that views and selections keep up, while
 * edits inside a row are announced with dataChanged. Qt's roles carry only the caption and
 * picture; the further cells are read through SubItem. Row numbers out of range are ignored or
 * answered with an empty value.
 */
#include "controls/listviewitems.h"

#include "controls/imagelist.h"

TListViewItems::TListViewItems(QObject* Parent) : QAbstractListModel(Parent) {}

int TListViewItems::Add(const QString& Caption) {
  const int index = Count();
  beginInsertRows(QModelIndex(), index, index);
  TListViewItem item;
  item.Caption = Caption;
  FItems.append(item);
  endInsertRows();
  return index;
}

void TListViewItems::AddRows(const QStringList& Captions) {
  if (Captions.isEmpty()) return;
  const int first = Count();
  // The last row is inclusive: three captions added to ten rows announce 10 to 12. One
  // announcement covers the batch, and an empty list has returned already because its range would
  // end before it starts.
  beginInsertRows(QModelIndex(), first, first + int(Captions.size()) - 1);
  FItems.reserve(first + Captions.size());
  for (const QString& caption : Captions) {
    TListViewItem item;
    item.Caption = caption;
    FItems.append(std::move(item));
  }
  endInsertRows();
}

int TListViewItems::Insert(int Index) {
  if (Index < 0 || Index > Count()) return -1;
  beginInsertRows(QModelIndex(), Index, Index);
  FItems.insert(Index, TListViewItem());
  endInsertRows();
  return Index;
}

void TListViewItems::Delete(int Index) {
  if (!IsValid(Index)) return;
  beginRemoveRows(QModelIndex(), Index, Index);
  FItems.removeAt(Index);
  endRemoveRows();
}

void TListViewItems::Clear() {
  if (FItems.isEmpty()) return;
  // A reset also drops the selection and current row of attached views, so an already empty list
  // skips it.
  beginResetModel();
  FItems.clear();
  endResetModel();
}

void TListViewItems::Exchange(int A, int B) {
  if (!IsValid(A) || !IsValid(B) || A == B) return;
  // Only the contents are swapped and no move is announced, so the selection stays on the row
  // number and does not follow the item.
  FItems.swapItemsAt(A, B);
  Changed(A);
  Changed(B);
}

void TListViewItems::SetCaption(int Index, const QString& Value) {
  if (!IsValid(Index)) return;
  FItems[Index].Caption = Value;
  Changed(Index);
}

void TListViewItems::SetImageIndex(int Index, int Value) {
  if (!IsValid(Index)) return;
  FItems[Index].ImageIndex = Value;
  Changed(Index);
}

void TListViewItems::SetAllImageIndexes(int Value) {
  if (FItems.isEmpty()) return;
  for (TListViewItem& item : FItems) item.ImageIndex = Value;
  // One signal covers all rows. An empty list has no last index to name, hence the early return.
  emit dataChanged(index(0), index(Count() - 1));
}

void TListViewItems::SetData(int Index, const QVariant& Value) {
  // Sends no signal because data() offers this value under no role.
  if (IsValid(Index)) FItems[Index].Data = Value;
}

QString TListViewItems::SubItem(int Index, int Sub) const {
  if (!IsValid(Index) || Sub < 0 || Sub >= FItems[Index].SubItems.size()) return QString();
  return FItems[Index].SubItems[Sub].Text;
}

void TListViewItems::AddSubItem(int Index, const QString& Text, const QVariant& Object) {
  if (!IsValid(Index)) return;
  FItems[Index].SubItems.append({Text, Object});
  Changed(Index);
}

// Only ever grows the row, and does so silently, since an added empty cell reads the same as a
// missing one.
void TListViewItems::EnsureSubItems(int Index, int Count) {
  if (!IsValid(Index)) return;
  while (FItems[Index].SubItems.size() < Count) FItems[Index].SubItems.append(TListSubItem());
}

void TListViewItems::SetSubItem(int Index, int Sub, const QString& Text) {
  if (!IsValid(Index) || Sub < 0) return;
  // Cell Sub needs Sub + 1 cells: writing cell 2 of a row that has one first appends two empty
  // cells.
  EnsureSubItems(Index, Sub + 1);
  FItems[Index].SubItems[Sub].Text = Text;
  Changed(Index);
}

int TListViewItems::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : Count(); }

QVariant TListViewItems::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || !IsValid(Index.row())) return QVariant();
  const TListViewItem& item = FItems[Index.row()];
  switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return item.Caption;
    case Qt::DecorationRole:
      // A row may name a picture that is not there; it then simply shows none.
      if (FImages && item.ImageIndex >= 0 && item.ImageIndex < FImages->Count())
        return FImages->Image(item.ImageIndex);
      return QVariant();
    default:
      return QVariant();
  }
}

Qt::ItemFlags TListViewItems::flags(const QModelIndex& Index) const {
  if (!Index.isValid()) return Qt::NoItemFlags;
  // Rows always count as editable here; the list view itself decides whether an edit may start.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

void TListViewItems::Changed(int Index) {
  const QModelIndex index = this->index(Index);
  emit dataChanged(index, index);
}
