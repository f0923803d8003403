#pragma once

#include <QStringList>

#include "persistence/listboxrttiitem.h"
#include "persistence/projectmanager.h"

// An entry of an edited list with one property of its own, stored before
// Caption and Hint; it records its DeleteItem calls in a log the test owns.
class TSampleEditItem : public TListBoxRTTIItem {
  Q_OBJECT
  Q_PROPERTY(int Size READ Size WRITE SetSize)
  RTTI_FIELD(int, Size, 0)
 public:
  using TListBoxRTTIItem::TListBoxRTTIItem;
  static inline QStringList* DeleteLog = nullptr;
  void DeleteItem() override {
    if (DeleteLog) DeleteLog->append(QStringLiteral("DeleteItem ") + Caption());
  }
};

// A project as a tool keeps it: one property before ProjectName and FolderName.
class TSampleProject : public TProjectInfo {
  Q_OBJECT
  Q_PROPERTY(QString Song READ Song WRITE SetSong)
  RTTI_FIELD(QString, Song, QString())
 public:
  using TProjectInfo::TProjectInfo;
};
