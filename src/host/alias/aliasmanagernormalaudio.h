/*
 * Holds the settings of an audio object until the alias is written; the base class supplies layer,
 * frames, group and filters. With the range left unset, both ends are written as 0.000.
 */
#pragma once

#include "host/alias/aliasmanagerobjectitem.h"

// An audio-file object playing StartPos to EndPos (seconds) of FileName.
class TAliasManagerNormalAudio : public TAliasManagerObjectItem {
  Q_OBJECT
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  Q_PROPERTY(double StartPos READ StartPos WRITE SetStartPos)
  Q_PROPERTY(double EndPos READ EndPos WRITE SetEndPos)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(double Pan READ Pan WRITE SetPan)
  RTTI_FIELD(QString, FileName, QString())
  RTTI_FIELD(double, StartPos, 0)
  RTTI_FIELD(double, EndPos, 0)
  RTTI_FIELD(double, Volume, 100)
  RTTI_FIELD(double, Pan, 0)

 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;

 protected:
  // Runs between the header lines and the filters, as called by the base's SaveToAlias.
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;
};
