#pragma once

#include "host/alias/aliasmanagerfilteritem.h"

class TAliasManagerObjectItem;
class TMusicPianoRoll;

// The piano-roll filter of the alias writer: the section of the editor-side
// "Ovelund PianoRoll" filter, which draws the document's file at its display
// scale. Reads the document when the text is written and never frees it.
class TAliasManagerFilterPianoRoll : public TAliasManagerFilterItem {
  Q_OBJECT
 public:
  using TAliasManagerFilterItem::TAliasManagerFilterItem;
  const TMusicPianoRoll* PianoRoll = nullptr;
  void SaveToAlias(TAliasStringList& Strings) const override;
};

// Appends a new piano-roll filter to Object's filters (Object owns it) and returns it.
TAliasManagerFilterPianoRoll* AddPianoRoll(TAliasManagerObjectItem& Object);
