#pragma once

#include <QString>

#include "persistence/rttipersistentinilist.h"

// One folder that a voice-synthesis program writes into ("Watchers.ini").
// The order of the properties is the file format: add new ones at the end,
// never rename one.
class TSerifWatcherItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Folder READ Folder WRITE SetFolder)
  // Seconds a burst of changes must have settled before it is imported.
  Q_PROPERTY(double DelaySec READ DelaySec WRITE SetDelaySec)
  RTTI_FIELD(QString, Name, QString())
  RTTI_FIELD(QString, Folder, QString())
  RTTI_FIELD(double, DelaySec, 0.5)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

class TSerifWatcherList : public TRTTIPersistentIniList<TSerifWatcherItem> {
 public:
  // EListError when Index is out of range.
  TSerifWatcherItem* GetWatchers(int Index) const { return Items(Index); }
};
