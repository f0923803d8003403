/*
 * Writes a piano-roll document into the alias text as one effect entry with its file and display
 * scale.
 */
#include "music/aliasmanagerfilterpianoroll.h"

#include "host/alias/aliasmanagerobjectitem.h"
#include "host/alias/aliasstringlist.h"
#include "music/musicpianoroll.h"

void TAliasManagerFilterPianoRoll::SaveToAlias(TAliasStringList& Strings) const {
  // AddPianoRoll leaves PianoRoll null, so the caller must set it before the text is written; the
  // lines below dereference it.
  Q_ASSERT(PianoRoll);
  Strings.AddEffect(QStringLiteral("Ovelund PianoRoll"));
  Strings.AddKeyValue(QStringLiteral("ピアノロールファイル"), PianoRoll->Filename());
  Strings.AddKeyFloat(QStringLiteral("表示倍率"), PianoRoll->Config().Scale(), 2);
}

TAliasManagerFilterPianoRoll* AddPianoRoll(TAliasManagerObjectItem& Object) {
  return Object.AddFilter<TAliasManagerFilterPianoRoll>();
}
