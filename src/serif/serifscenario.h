#pragma once

#include <QString>

#include "persistence/rttipersistentinilist.h"

// The two scenario lists that every project shares ("ScenarioChara.ini",
// "ScenarioMsg.ini" in the tool's folder): speakers with a one-character
// shortcut, and the lines of a script being prepared for a voice-synthesis
// program. The order of the properties is the file format: add new ones at
// the end, never rename one.

class TSerifScenarioCharaItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  // The one-character shortcut.
  Q_PROPERTY(QString Key READ Key WRITE SetKey)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  // 0x00BBGGRR.
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  RTTI_FIELD(QString, Name, QString())
  RTTI_FIELD(QString, Key, QString())
  RTTI_FIELD(bool, Enabled, false)
  RTTI_FIELD(int, Color, 0xFFFFFF)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

class TSerifScenarioCharaList : public TRTTIPersistentIniList<TSerifScenarioCharaItem> {
 public:
  // Clears the Key of every row whose Key equals AKey exactly, so that a
  // shortcut given to one row is taken from the others.
  void DeleteValueKey(const QString& AKey);
  // EListError when Index is out of range.
  TSerifScenarioCharaItem* GetCharas(int Index) const { return Items(Index); }
};

class TSerifScenarioMsgItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Chara READ Chara WRITE SetChara)
  Q_PROPERTY(QString Serif READ Serif WRITE SetSerif)
  // 0x00BBGGRR.
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  RTTI_FIELD(QString, Chara, QString())
  RTTI_FIELD(QString, Serif, QString())
  RTTI_FIELD(int, Color, 0)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

class TSerifScenarioMsgList : public TRTTIPersistentIniList<TSerifScenarioMsgItem> {
 public:
  // EListError when Index is out of range.
  TSerifScenarioMsgItem* GetMsgs(int Index) const { return Items(Index); }
};
