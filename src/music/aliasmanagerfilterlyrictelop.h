#pragma once

#include <QString>

#include "host/alias/aliasmanagerfilteritem.h"

class TAliasManagerObjectItem;
class TMusicLyricTelop;

// The lyric caption filter of the alias writer: the editor-side
// "Ovelund LyricTelop" filter reads the captions from the document's file
// and plays them against the music file. The writer reads the document's
// Filename when the text is written and never frees it.
class TAliasManagerFilterLyricTelop : public TAliasManagerFilterItem {
  Q_OBJECT
 public:
  using TAliasManagerFilterItem::TAliasManagerFilterItem;
  const TMusicLyricTelop* LyricTelop = nullptr;
  QString MusicFileName;
  // Without a document the caption file is empty.
  void SaveToAlias(TAliasStringList& Strings) const override;
};

// Appends a new lyric caption filter to Object's filters (Object owns it) and returns it.
TAliasManagerFilterLyricTelop* AddLyricTelop(TAliasManagerObjectItem& Object);
