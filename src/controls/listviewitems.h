#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TImageList;

// One cell after the caption: its text and the object the owner attached.
struct TListSubItem {
  QString Text;
  QVariant Object;
};

struct TListViewItem {
  QString Caption;
  int ImageIndex = -1;
  QVariant Data;  // the owner's value for the row; never owned
  QList<TListSubItem> SubItems;
};

// The rows of a list view. Row indices given to it are range-checked: reads
// outside the rows give empty values, writes change nothing.
class TListViewItems : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit TListViewItems(QObject* Parent = nullptr);

  int Count() const { return int(FItems.size()); }
  bool IsValid(int Index) const { return Index >= 0 && Index < FItems.size(); }
  // Appends an empty row; returns its index.
  int Add(const QString& Caption = QString());
  // Appends one row per caption in one step: a view told of thousands of
  // rows at once lays them out once, not once per row.
  void AddRows(const QStringList& Captions);
  // Inserts an empty row at Index (0 to Count); -1 and nothing otherwise.
  int Insert(int Index);
  void Delete(int Index);
  void Clear();
  // Swaps two rows whole (caption, picture, data, cells).
  void Exchange(int A, int B);

  TListViewItem Item(int Index) const { return FItems.value(Index); }
  QString Caption(int Index) const { return IsValid(Index) ? FItems[Index].Caption : QString(); }
  void SetCaption(int Index, const QString& Value);
  int ImageIndex(int Index) const { return IsValid(Index) ? FItems[Index].ImageIndex : -1; }
  void SetImageIndex(int Index, int Value);
  // Every row's picture index to Value at once.
  void SetAllImageIndexes(int Value);
  QVariant Data(int Index) const { return IsValid(Index) ? FItems[Index].Data : QVariant(); }
  void SetData(int Index, const QVariant& Value);

  int SubItemCount(int Index) const { return IsValid(Index) ? int(FItems[Index].SubItems.size()) : 0; }
  QString SubItem(int Index, int Sub) const;
  void AddSubItem(int Index, const QString& Text, const QVariant& Object = QVariant());
  // Writes cell Sub, appending empty cells before it as needed.
  void SetSubItem(int Index, int Sub, const QString& Text);
  // Appends empty cells until the row has Count of them.
  void EnsureSubItems(int Index, int Count);

  // Pictures for the decoration role (not owned).
  void SetImages(const TImageList* Images) { FImages = Images; }

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

 private:
  void Changed(int Index);

  QList<TListViewItem> FItems;
  const TImageList* FImages = nullptr;
};
