/*
 * Keeps the settings of a cell-editing list, found by a linear search on the exact property name.
 * PNames finds a setting or appends one, so declaring a property twice changes the first row
 * instead of adding another.
 */
#include "controls/listviewrowitem.h"

#include <QApplication>
#include <QPalette>

TListViewRowItem::TListViewRowItem() : ColorBack(QApplication::palette().color(QPalette::Button)) {}

void TListViewRowItem::AddCaption(const QString& ACaption, const QString& AHint, const QColor& AColor,
                                  int AType) {
  Caption = ACaption;
  Hint = AHint;
  ColorBack = AColor;
  EditType = AType;
}

QStringList TListViewRowItem::Texts() const {
  QStringList texts;
  for (const TRowString& s : Strings) texts.append(s.Text);
  return texts;
}

TListViewRowItem* TListViewRowList::AddNew() {
  // Each setting is its own heap object, so pointers handed out stay valid while the vector grows,
  // until Clear.
  FRows.push_back(std::make_unique<TListViewRowItem>());
  return FRows.back().get();
}

TListViewRowItem* TListViewRowList::Rows(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FRows[std::size_t(Index)].get();
}

int TListViewRowList::IndexOfPName(const QString& PName) const {
  for (int i = 0; i < Count(); ++i)
    if (FRows[std::size_t(i)]->PName == PName) return i;
  return -1;
}

TListViewRowItem* TListViewRowList::PNames(const QString& PName) {
  const int index = IndexOfPName(PName);
  if (index >= 0) return Rows(index);
  TListViewRowItem* row = AddNew();
  row->PName = PName;
  return row;
}
