/*
 * Divides a group's time among its characters and stores lists of groups as numbered text
 * sections. Saving writes four sections per group and loading finds them again by the number in
 * the lyric header, so prefixes and brackets must stay the same on both sides. The timing methods
 * write only to the words inside a group, never to the group's own StartSec and EndSec.
 */
#include "music/musiclyrictelopgroup.h"

#include <algorithm>

#include "persistence/sectionfilemanager.h"

namespace {

// Round brackets, because these sections are nested inside a caption line's curly-bracket sections
// and the two levels must stay distinguishable.
const QString kGroupLeft = QStringLiteral("(");
const QString kGroupRight = QStringLiteral(")");

void AppendHeader(QStringList& Dest, const char* Prefix, int Index) {
  Dest.append(kGroupLeft + QLatin1String(Prefix) + QString::number(Index) + kGroupRight);
}

// Gives the words equal parts of [Start, End], in order.
void SpreadTime(TMusicLyricTelopWordList& Words, double Start, double End) {
  // Must not be zero, since it is the divisor below; UpdateTime checks each list before calling.
  const int n = Words.Count();
  const double part = (End - Start) / n;
  for (int i = 0; i < n; ++i) {
    TMusicLyricTelopWordItem* word = Words.GetWords(i);
    // Three words over 1.0 to 2.5 get 1.0 to 1.5, 1.5 to 2.0 and 2.0 to 2.5. Each bound is
    // computed from Start instead of being added up, so one word's end equals the next one's start
    // and rounding errors do not accumulate.
    word->SetStartSec(Start + i * part);
    word->SetEndSec(Start + (i + 1) * part);
  }
}

}  // namespace

void TMusicLyricTelopGroupItem::AddSyncNote(double NoteStart, double NoteEnd) {
  SetSynced(true);
  // Drops the intervals of an earlier call, so calling this twice leaves only the second note.
  FSyncs.Clear();
  TMusicLyricTelopWordItem* interval = FSyncs.AddNew();
  interval->SetStartSec(NoteStart);
  interval->SetEndSec(NoteEnd);
}

void TMusicLyricTelopGroupItem::UpdateTime() {
  if (FLyrics.Count() == 0) return;
  SpreadTime(FLyrics, FStartSec, FEndSec);
  if (FRubis.Count() > 0) SpreadTime(FRubis, FStartSec, FEndSec);
}

void TMusicLyricTelopGroupList::SaveToSections(QStringList& Dest) const {
  for (int i = 0; i < Count(); ++i) {
    const TMusicLyricTelopGroupItem* group = Items(i);
    AppendHeader(Dest, "Base_", i);
    group->SerializeToStrings(*group, Dest);
    AppendHeader(Dest, "Lyric_", i);
    group->Lyrics().SaveToSections(Dest);
    AppendHeader(Dest, "Rubi_", i);
    group->Rubis().SaveToSections(Dest);
    AppendHeader(Dest, "Sync_", i);
    group->Syncs().SaveToSections(Dest);
  }
}

void TMusicLyricTelopGroupList::LoadFromSections(const QStringList& Src) {
  Clear();
  TSectionFileManager sections;
  sections.SetBrackets(kGroupLeft, kGroupRight);
  sections.LoadFromStrings(Src);
  // A group per numbered lyric section, past gaps; a part the group lacks
  // stays empty.
  for (const TSectionFileManager::TNumbered& lyrics : sections.NumberedSections(QStringLiteral("Lyric_"))) {
    TMusicLyricTelopGroupItem* group = AddNew();
    group->Lyrics().LoadFromSections(*lyrics.Lines);
    // The number from the header joins the parts, not the position in the list: Lyric_7 pairs with
    // Rubi_7 even when gaps make it the third group.
    if (const auto rubis = sections.GetSection(QStringLiteral("Rubi_") + lyrics.Number))
      group->Rubis().LoadFromSections(*rubis);
    if (const auto syncs = sections.GetSection(QStringLiteral("Sync_") + lyrics.Number))
      group->Syncs().LoadFromSections(*syncs);
    if (const auto keys = sections.GetSection(QStringLiteral("Base_") + lyrics.Number))
      group->DeserializeFromStrings(*group, *keys);
  }
}

int TMusicLyricTelopGroupListEx::IndexOfGroup(const TMusicLyricTelopGroupItem* Group) const {
  // Compares pointers, so another group with equal content is not a match.
  const auto found = std::find(FGroups.begin(), FGroups.end(), Group);
  return found == FGroups.end() ? -1 : int(found - FGroups.begin());
}
