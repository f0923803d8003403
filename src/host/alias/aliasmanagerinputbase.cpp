/*
 * Writes a video-file section and a playback section for an object whose file name carries the
 * canvas data. The caption and the numeric fields go only into that name; the remaining items are
 * fixed values.
 */
#include "host/alias/aliasmanagerinputbase.h"

#include "host/alias/aliasstringlist.h"
#include "persistence/propertytext.h"

QString TAliasManagerInputBase::FileName() const {
  // Captions may come from either platform's paths, so both separators count.
  QString name = Caption();
  const qsizetype slash = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  // Without a separator the index is -1, so mid(0) keeps the whole caption.
  name = name.mid(slash + 1);
  // Searched after the folder is cut, so a dot in a folder name does not count.
  // "pic.old/chara.v2.png" gives "chara.v2".
  const qsizetype dot = name.lastIndexOf(u'.');
  // A dot in first place is no extension: ".png" stays whole instead of becoming empty.
  if (dot > 0) name.truncate(dot);
  return name + u':' + QString::number(Width()) + u'_' + QString::number(Height()) + u'_' +
         FormatStoredReal(MaxSec()) + u'_' + QString::number(Rate()) + u'_' + QString::number(Scale()) +
         QStringLiteral(".plenvikbase");
}

void TAliasManagerInputBase::SaveSectionsToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("動画ファイル"));
  Strings.AddKeyValue(QStringLiteral("再生位置"), QStringLiteral("0.000,33333.300,再生範囲,0"));
  Strings.AddKeyFloat(QStringLiteral("再生速度"), 100, 2);
  Strings.AddKeyValue(QStringLiteral("ファイル"), FileName());
  Strings.AddKeyValue(QStringLiteral("トラック"), 0);
  Strings.AddKeyValue(QStringLiteral("ループ再生"), 0);
  Strings.AddKeyValue(QStringLiteral("音声付き"), 0);
  Strings.AddKeyValue(QStringLiteral("YUV"), QString());

  Strings.AddEffect(QStringLiteral("映像再生"));
  // Placement items come first in this section, ahead of scale, aspect and opacity.
  AddZeroPlacement(Strings);
  Strings.AddKeyFloat(QStringLiteral("拡大率"), 100, 3);
  Strings.AddKeyFloat(QStringLiteral("縦横比"), 0, 3);
  Strings.AddKeyFloat(QStringLiteral("透明度"), 0, 2);
}
