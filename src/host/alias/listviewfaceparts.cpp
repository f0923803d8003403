/*
 * Looks up a part by scanning from the front, so the first duplicate wins.
 */
#include "host/alias/listviewfaceparts.h"

int TListViewFaceParts::IndexOfElement(const QString& AElement) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Element().compare(AElement, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
