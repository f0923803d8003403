/*
 * Cast entries are made and found by speaker name, compared whole after folding, not by substring
 * as in the colour table.
 */
#include "serif/serifcharaitem.h"

#include "serif/seriftext.h"

bool TSerifCharaItem::IsMatch(const QString& S) const { return SameSpeakerName(Name(), S); }

TSerifCharaItem* TSerifCharaList::AddChara(const QString& Name) {
  TSerifCharaItem* chara = AddNew();
  chara->SetName(Name);
  chara->SetKeyword(Name);
  return chara;
}

int TSerifCharaList::indexOfKeyword(const QString& Keyword) const {
  // A blank Keyword finds the first entry whose Name is blank too.
  const QString wanted = FoldSpeakerName(Keyword);
  for (int i = 0; i < Count(); ++i)
    if (FoldSpeakerName(GetCharas(i)->Name()) == wanted) return i;
  return -1;
}
