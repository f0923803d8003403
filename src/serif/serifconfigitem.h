#pragma once

#include "persistence/rttipersistent.h"

// The settings of one project ("Config.ini"). The order of the properties
// is the file format: add new ones at the end, never rename one.
class TSerifConfigItem : public TRTTIPersistentIni {
  Q_OBJECT
  // Seconds of silence placed before and after every sent line.
  Q_PROPERTY(double SecStart READ SecStart WRITE SetSecStart)
  Q_PROPERTY(double SecEnd READ SecEnd WRITE SetSecEnd)
  // Code point after which imported lines get their line break; 0 = none.
  Q_PROPERTY(int EnterPos READ EnterPos WRITE SetEnterPos)
  RTTI_FIELD(double, SecStart, 0.0)
  RTTI_FIELD(double, SecEnd, 0.05)
  RTTI_FIELD(int, EnterPos, 0)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// The serif layer, counted from 1, that a serif-display object shows; a
// setting of the display page that is never written to a file.
class TSerifAliasItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int LayerSerif READ LayerSerif WRITE SetLayerSerif)
  RTTI_FIELD(int, LayerSerif, 1)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};
