#pragma once

#include "persistence/rttisectionpersistentlist.h"

// An entry of a list the user edits in a list box: a caption and a hint,
// stored after the properties of a derived class.
class TListBoxRTTIItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
  RTTI_FIELD(QString, Caption, QString())
  RTTI_FIELD(QString, Hint, QString())
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
  // Called when the user deletes the entry in the list editor, before it is
  // freed; entries that own files remove them here.
  virtual void DeleteItem() {}
};

// The list type the stored-item list editor edits.
template <typename T>
class TListBoxRTTIList : public TRTTISectionPersistentList<T> {
  static_assert(std::is_base_of_v<TListBoxRTTIItem, T>, "items are list-box entries");
};
