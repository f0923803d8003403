#include "serif/seriftext.h"

QString FoldSpeakerName(QStringView Name) {
  QString folded;
  folded.reserve(Name.size());
  for (const QChar c : Name) {
    if (c == u' ' || c == u'\u3000') continue;
    folded += (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
  }
  return folded;
}

bool SameSpeakerName(QStringView A, QStringView B) { return FoldSpeakerName(A) == FoldSpeakerName(B); }

QString WithoutCrLfPairs(QStringView Text) {
  QString plain = Text.toString();
  // One pass over "\r\r\n\n" leaves a pair behind; go on until none is left.
  while (plain.contains(QStringLiteral("\r\n"))) plain.remove(QStringLiteral("\r\n"));
  return plain;
}

QString PlaceLineBreak(QStringView Text, int LineIndex) {
  QString plain = WithoutCrLfPairs(Text);
  if (plain.isEmpty() || LineIndex <= 0) return plain;
  // Counted in code points: the break goes after the LineIndex-th one, so a
  // surrogate pair stays whole.
  qsizetype at = 0;
  for (int points = 0; points < LineIndex && at < plain.size(); ++points) {
    const bool pair = plain[at].isHighSurrogate() && at + 1 < plain.size() && plain[at + 1].isLowSurrogate();
    at += pair ? 2 : 1;
  }
  if (at >= plain.size()) return plain;
  plain.insert(at, QStringLiteral("\r\n"));
  return plain;
}

QString WithoutTrailingCrLf(QStringView Text) {
  return Text.endsWith(u"\r\n") ? Text.chopped(2).toString() : Text.toString();
}
