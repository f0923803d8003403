/*
 * Writes an audio object as a file section, which says what is played and which part of it,
 * followed by a playback section with volume and pan.
 */
#include "host/alias/aliasmanagernormalaudio.h"

#include "host/alias/aliasformat.h"
#include "host/alias/aliasstringlist.h"

void TAliasManagerNormalAudio::SaveSectionsToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("音声ファイル"));
  // The comma separates the parts of this value, so the numbers must use "." as decimal point. 1.5
  // to 4 gives "1.500,4.000,再生範囲,0".
  Strings.AddKeyValue(
      QStringLiteral("再生位置"),
      FormatAliasFixed(StartPos(), 3) + u',' + FormatAliasFixed(EndPos(), 3) + QStringLiteral(",再生範囲,0"));
  Strings.AddKeyValue(QStringLiteral("再生速度"), QStringLiteral("100.00"));
  Strings.AddKeyValue(QStringLiteral("ファイル"), FileName());
  Strings.AddKeyValue(QStringLiteral("トラック"), QStringLiteral("0"));
  Strings.AddKeyValue(QStringLiteral("ループ再生"), QStringLiteral("0"));

  Strings.AddEffect(QStringLiteral("音声再生"));
  Strings.AddKeyFloat(QStringLiteral("音量"), Volume(), 2);
  Strings.AddKeyFloat(QStringLiteral("左右"), Pan(), 2);
}
