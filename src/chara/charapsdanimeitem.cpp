/*
 * Turns an animation's style and pattern list into their stored text and back, and finds
 * animations by caption.
 */
#include "chara/charapsdanimeitem.h"

#include "persistence/textfile.h"

QString TCharaPSDAnimeItem::StyleStr() const {
  static const QString names[] = {QStringLiteral("なし"), QStringLiteral("ループ"),
                                  QStringLiteral("ピンポン"), QStringLiteral("ランダム")};
  return FStyle >= 0 && FStyle < 4 ? names[FStyle] : QString();
}

QString TCharaPSDAnimeItem::PatternStr() const {
  QString text;
  for (int pattern : FPatterns) {
    // The comma goes before every number but the first, so none trails.
    if (!text.isEmpty()) text += u',';
    text += QString::number(pattern);
  }
  return text;
}

void TCharaPSDAnimeItem::SetPatternStr(const QString& Value) {
  FPatterns.clear();
  // Only "," splits: "1 2" is one piece and no integer.
  for (QStringView piece : QStringView(Value).split(u',')) {
    bool ok = false;
    const int pattern = TrimControlView(piece).toInt(&ok);
    // Order and duplicates are kept: "3,x,0,7,3" gives 3, 7, 3, since "x" is no integer and 0 no
    // part.
    if (ok && pattern > 0 && pattern <= MaxPatternIndex) FPatterns.append(pattern);
  }
}

int TCharaPSDAnimeList::IndexOfCaption(const QString& Caption) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Caption() == Caption) return i;
  return -1;
}
