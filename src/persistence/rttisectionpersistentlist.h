#pragma once

#include "persistence/rttipersistentinilist.h"
#include "persistence/sectionfilemanager.h"

// A stored list that can also keep its items as numbered sections ("0", "1",
// …) of a section text, with a bracket pair chosen by the caller, so a list
// can sit inside one section of a larger section file. Its "[n]" list text
// and file are those of TRTTIPersistentIniList.
template <typename T>
class TRTTISectionPersistentList : public TRTTIPersistentIniList<T> {
 public:
  using TRTTIPersistentIniList<T>::SaveToStrings;
  using TRTTIPersistentIniList<T>::LoadFromStrings;

  // Appends the items as sections to ts (ts is not cleared).
  void SaveToStrings(QStringList& ts, const QString& ALeft, const QString& ARight) const {
    SaveListToSections(*this, ts, ALeft, ARight);
  }
  // Appends items to those already in the list, one per numbered section,
  // in the order of the numbers (a gap in the numbering ends nothing).
  void LoadFromStrings(const QStringList& ts, const QString& ALeft, const QString& ARight) {
    LoadListFromSections(ts, ALeft, ARight, [this]() -> TRTTIPersistentIni* { return this->AddNew(); });
  }
};
