#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// A choice of a cell editor: its text and the integer attached to it (a
// colour, an enumeration value) where the editor uses one.
struct TRowString {
  QString Text;
  int Object = 0;
};

// How one row (or column) of a cell-editing list is shown and edited: which
// property it belongs to, its caption, hint and colours, the cell editor id
// and the choices. A new setting edits with the plain text editor (id 2).
struct TListViewRowItem {
  QString PName;
  QString Caption;  // empty: the row's own caption is shown
  QString Hint;
  QString Value;  // the current cell value handed to the editor
  QVariant Data;  // the row's data, handed to the editor
  int EditType = 2;
  QColor ColorFont = Qt::black;
  QColor ColorBack;  // the button-face colour when made
  QList<TRowString> Strings;

  TListViewRowItem();
  void AddCaption(const QString& ACaption, const QString& AHint, const QColor& AColor, int AType);
  QStringList Texts() const;
};

// The settings of a list, owned, in the order they were added.
class TListViewRowList {
 public:
  TListViewRowItem* AddNew();
  int Count() const { return int(FRows.size()); }
  // The setting at Index; null outside the list.
  TListViewRowItem* Rows(int Index) const;
  // The first setting of that property (exact name), -1 when none.
  int IndexOfPName(const QString& PName) const;
  // That setting, appended with this name when missing.
  TListViewRowItem* PNames(const QString& PName);
  void Clear() { FRows.clear(); }

 private:
  std::vector<std::unique_ptr<TListViewRowItem>> FRows;
};

// For each shown row, the index of its setting.
using TListViewRowListEx = QList<int>;
