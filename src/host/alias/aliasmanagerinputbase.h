#pragma once

#include "host/alias/aliasmanagerobjectitem.h"

// The video-file object that stands for a character's canvas: the editor's
// input plug-in reads size, length and rate from its pseudo file name.
class TAliasManagerInputBase : public TAliasManagerObjectItem {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(double MaxSec READ MaxSec WRITE SetMaxSec)
  Q_PROPERTY(int Rate READ Rate WRITE SetRate)
  Q_PROPERTY(int Scale READ Scale WRITE SetScale)
  RTTI_FIELD(QString, Caption, QString())
  RTTI_FIELD(int, Width, 0)
  RTTI_FIELD(int, Height, 0)
  RTTI_FIELD(double, MaxSec, 9999)
  RTTI_FIELD(int, Rate, 30)
  RTTI_FIELD(int, Scale, 1)

 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;
  // Caption without folder and last extension, then
  // ":Width_Height_MaxSec_Rate_Scale.plenvikbase" ("chara:400_600_9999_30_1.plenvikbase").
  QString FileName() const;

 protected:
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;
};
