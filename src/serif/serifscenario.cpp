/*
 * Frees a shortcut, scanning all rows so duplicates go too.
 */
#include "serif/serifscenario.h"

void TSerifScenarioCharaList::DeleteValueKey(const QString& AKey) {
  for (TSerifScenarioCharaItem* chara : *this)
    if (chara->Key() == AKey) chara->SetKey(QString());
}
