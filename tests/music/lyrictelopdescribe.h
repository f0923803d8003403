#pragma once

// A caption line in one text, for comparing with what a test expects: per
// group its lyric characters joined by ".", its ruby characters in brackets
// when it has any, and "#" with the range of sync slots it covers; groups
// joined by " | ".   "世.界(せ.か.い)#0-1 | は#2-2"
#include "music/musiclyrictelopitem.h"

inline QString DescribeGroups(const TMusicLyricTelopItem& Line) {
  QStringList out;
  for (const TMusicLyricTelopGroupItem* group : Line.Groups()) {
    QStringList lyrics, rubis;
    for (const TMusicLyricTelopWordItem* word : group->Lyrics()) lyrics.append(word->Text());
    for (const TMusicLyricTelopWordItem* word : group->Rubis()) rubis.append(word->Text());
    QString text = lyrics.join(u'.');
    if (!rubis.isEmpty()) text += u'(' + rubis.join(u'.') + u')';
    out.append(text + QStringLiteral("#%1-%2").arg(group->StartSyncIndex()).arg(group->EndSyncIndex()));
  }
  return out.join(QStringLiteral(" | "));
}
