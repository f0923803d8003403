#include "music/musiclyrictelopsource.h"

TMusicLyricTelopSourceItem* TMusicLyricTelopSourceList::Add(const QString& ADisplay, const QString& ARubi,
                                                            int AStartPos, int ALen, bool AHasRubi,
                                                            bool AIsBracket) {
  auto item = std::make_unique<TMusicLyricTelopSourceItem>();
  item->Display = ADisplay;
  item->Rubi = ARubi;
  item->StartPos = AStartPos;
  item->Length = ALen;
  item->HasRubi = AHasRubi;
  item->IsBracket = AIsBracket;
  FItems.push_back(std::move(item));
  return FItems.back().get();
}

QStringList SplitCodePoints(QStringView Text) {
  QStringList points;
  points.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const bool pair = Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
    points.append(Text.mid(i, pair ? 2 : 1).toString());
    if (pair) ++i;
  }
  return points;
}

namespace {

// The code points from From (0-based) up to, not including, the first equal
// to Stop or the end; Next receives the 1-based position just past that stop,
// or just past the end of the text when there is none.
QString ScanUntil(const QStringList& Points, int From, QStringView Stop, int& Next) {
  QString text;
  int at = From;
  while (at < Points.size() && Points[at] != Stop) text += Points[at++];
  Next = at < Points.size() ? at + 2 : int(Points.size()) + 1;
  return text;
}

}  // namespace

void ParseLyricMarkup(QStringView Text, TMusicLyricTelopSourceList& Segments) {
  Segments.Clear();
  const QStringList points = SplitCodePoints(Text);
  const int n = int(points.size());
  // i is 1-based as the segment positions are; points[i - 1] is the character at i.
  int i = 1;
  const auto at = [&](int Pos) -> const QString& { return points[Pos - 1]; };
  while (i <= n) {
    if (at(i) == u"\\") {
      if (i < n) Segments.Add(at(i + 1), QString(), i + 1, 1, false, false);
      i += 2;
      continue;
    }
    if (at(i) == u"[") {
      // points[i] is the character after "[", as points[i - 1] is the "[" itself.
      const QString display = ScanUntil(points, i, u"]", i);
      QString rubi;
      if (i <= n && at(i) == u"(") rubi = ScanUntil(points, i, u")", i);
      Segments.Add(display, rubi, i, int(SplitCodePoints(display).size()), !rubi.isEmpty(), true);
      continue;
    }
    if (i < n && at(i + 1) == u"(") {
      const QString display = at(i);
      const QString rubi = ScanUntil(points, i + 1, u")", i);
      Segments.Add(display, rubi, i, 1, true, false);
      continue;
    }
    Segments.Add(at(i), QString(), i, 1, false, false);
    ++i;
  }
}
