/*
 * Packs the visibility of a layer tree's nodes into a short text and applies such a text again.
 * Build has to run first, and again whenever the tree is rebuilt, because FItems holds bare
 * pointers to its nodes. Writing and reading share the four-character head and the node order that
 * Collect gives; changing either alters what texts already stored mean.
 */
#include "chara/psd/psdfiletreeexs.h"

#include "chara/psd/psdfiletree.h"

namespace {

int AlphabetValue(QChar C) {
  const char16_t c = C.unicode();
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return 26 + (c - u'a');
  if (c >= u'0' && c <= u'9') return 52 + (c - u'0');
  if (c == u'-') return 62;
  if (c == u'_') return 63;
  return -1;
}

QChar AlphabetChar(int Value) { return QChar(kVisibleStringAlphabet[Value & 63]); }

void Collect(const TPsdFileTrees& List, std::vector<TPsdFileTree*>& Out) {
  for (int i = List.Count() - 1; i >= 0; --i) {
    Collect(List[i]->FTrees, Out);
    Out.push_back(List[i]);
  }
}

}  // namespace

void TPsdFileTreeExs::Build(const TPsdFileTrees& Roots) {
  FItems.clear();
  Collect(Roots, FItems);
}

QString TPsdFileTreeExs::VisibleString() const {
  const int count = Count();
  if (count == 0) return QString();
  std::vector<int> groups(size_t((count + 5) / 6), 0);
  for (int k = 0; k < count; ++k)
    if (FItems[size_t(k)]->FVisible) groups[size_t(k / 6)] |= 32 >> (k % 6);
  QString text;
  text.reserve(4 + qsizetype(groups.size()));
  text += AlphabetChar(FFlipMode);
  // AlphabetChar keeps the low six bits: a count of 130 is written as 2, 2, 0, or "CCA".
  text += AlphabetChar(count);
  text += AlphabetChar(count >> 6);
  text += AlphabetChar(count >> 12);
  for (int value : groups) text += AlphabetChar(value);
  return text;
}

void TPsdFileTreeExs::SetVisibleString(const QString& Text) {
  if (Text.size() <= 4) return;
  std::vector<int> values;
  values.reserve(size_t(Text.size()));
  for (QChar c : Text) {
    const int value = AlphabetValue(c);
    if (value < 0) return;
    values.push_back(value);
  }
  FFlipMode = values[0];
  const qint64 stated = values[1] + values[2] * 64 + values[3] * 4096;
  if (stated == 0 || stated > 2 * qint64(Count())) return;
  // Nodes beyond the stated count or the text's end keep their visibility. Node 7 is bit 4 of
  // values[5].
  for (qint64 k = 0; k < stated && k < Count() && 4 + k / 6 < qint64(values.size()); ++k)
    FItems[size_t(k)]->FVisible = (values[size_t(4 + k / 6)] >> (5 - k % 6)) & 1;
}
