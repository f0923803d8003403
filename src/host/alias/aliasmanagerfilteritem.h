#pragma once

#include "persistence/rttipersistent.h"

class TAliasStringList;

// One filter section attached to an editor object. A new filter is one
// subclass whose SaveToAlias opens its section with "effect.name"
// (TAliasStringList::AddEffect) and writes its items. Writers keep references to the
// tools' model objects and never free them.
class TAliasManagerFilterItem : public TRTTIPersistentIni {
  Q_OBJECT
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
  // Opens the next filter section only.
  virtual void SaveToAlias(TAliasStringList& Strings) const;
};

// The expression filter: always the same item text.
class TAliasManagerFilterFace : public TAliasManagerFilterItem {
  Q_OBJECT
 public:
  using TAliasManagerFilterItem::TAliasManagerFilterItem;
  void SaveToAlias(TAliasStringList& Strings) const override;
};
