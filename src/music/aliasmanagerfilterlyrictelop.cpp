/*
 * Writes the lyric caption filter as one effect entry followed by its two file keys, the caption
 * file being asked of the document at that moment.
 */
#include "music/aliasmanagerfilterlyrictelop.h"

#include "host/alias/aliasmanagerobjectitem.h"
#include "host/alias/aliasstringlist.h"
#include "music/musiclyrictelop.h"

void TAliasManagerFilterLyricTelop::SaveToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("Ovelund LyricTelop"));
  Strings.AddKeyValue(QStringLiteral("音楽ファイル"), MusicFileName);
  // The key is written even when LyricTelop is null, just with an empty value.
  Strings.AddKeyValue(QStringLiteral("歌詞テロップファイル"),
                      LyricTelop ? LyricTelop->Filename() : QString());
}

TAliasManagerFilterLyricTelop* AddLyricTelop(TAliasManagerObjectItem& Object) {
  return Object.AddFilter<TAliasManagerFilterLyricTelop>();
}
