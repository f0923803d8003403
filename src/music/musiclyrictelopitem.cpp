/*
 * Turns a caption line's text into timed pieces, and stores and finds lines in their list.
 * Analysis makes one group per markup segment, one word per code point and one sync slot per lyric
 * character. Timing lives in the groups: the line's start and end are read from the first and last
 * of them, and moving or resizing the line rewrites them all. A line is identified by its text
 * plus its occurrence number, so BuildLyricOccur has to run before IndexOfLyricOccur can tell
 * repeated lines apart.
 */
#include "music/musiclyrictelopitem.h"

#include <QHash>

#include "music/musiclyrictelopconfig.h"
#include "persistence/sectionfilemanager.h"

namespace {

const QString kLineLeft = QStringLiteral("{");
const QString kLineRight = QStringLiteral("}");

// One word per code point of Text, numbered within the group.
void SplitWords(const QString& Text, int GroupIndex, bool IsRubi, TMusicLyricTelopWordList& Words) {
  Words.Clear();
  const QStringList points = SplitCodePoints(Text);
  for (int i = 0; i < points.size(); ++i) {
    TMusicLyricTelopWordItem* word = Words.AddNew();
    word->SetText(points[i]);
    word->SetGroupIndex(GroupIndex);
    word->SetIndexInGroup(i);
    word->SetIsRubi(IsRubi);
  }
}

}  // namespace

double TMusicLyricTelopItem::StartSec() const { return FGroups.Count() ? FGroups.First()->StartSec() : 0; }

// Goes by text order, not by time: the last group's end counts even if an earlier group ends
// later.
double TMusicLyricTelopItem::EndSec() const { return FGroups.Count() ? FGroups.Last()->EndSec() : 0; }

void TMusicLyricTelopItem::SetLen(double Value) {
  if (FGroups.Count() == 0) return;
  const double start = StartSec();
  // All groups get the same span, not consecutive parts: a line starting at 10 with Value 3 has
  // every group at 10 to 13. The characters keep their old times until UpdateTime runs.
  for (TMusicLyricTelopGroupItem* group : FGroups) {
    group->SetStartSec(start);
    group->SetEndSec(start + Value);
  }
}

void TMusicLyricTelopItem::MoveSec(double Sec) {
  if (FGroups.Count() == 0) return;
  // Start and length are taken before the loop, because StartSec and EndSec read the very groups
  // it rewrites. A line from 10 to 14 moved by 0.5 ends with every group at 11 to 15.
  const double start = StartSec();
  const double length = EndSec() - start;
  for (TMusicLyricTelopGroupItem* group : FGroups) {
    group->SetStartSec(start + 2 * Sec);
    group->SetEndSec(group->StartSec() + length);
    for (TMusicLyricTelopWordItem* word : group->Lyrics()) {
      word->SetStartSec(0);
      word->SetEndSec(0);
    }
  }
}

TMusicLyricTelopConfigRow* TMusicLyricTelopItem::GetRowStyle() const {
  // There is no fallback to setting 0 here, unlike RowOrFirst. FRows is null until LayoutAndRender
  // has run, and the list it points to must outlive its use by this line.
  if (!FRows || FRowIndex < 0 || FRowIndex >= FRows->Count()) return nullptr;
  return FRows->Items(FRowIndex);
}

void TMusicLyricTelopItem::SaveToStrings(QStringList& Dest) const {
  Dest.append(kLineLeft + QStringLiteral("Base") + kLineRight);
  SerializeToStrings(*this, Dest);
  Dest.append(kLineLeft + QStringLiteral("Group") + kLineRight);
  FGroups.SaveToSections(Dest);
  Dest.append(kLineLeft + QStringLiteral("Sync") + kLineRight);
  FSyncs.SaveToSections(Dest);
}

void TMusicLyricTelopItem::LoadFromStrings(const QStringList& Src) {
  TSectionFileManager sections;
  sections.SetBrackets(kLineLeft, kLineRight);
  sections.LoadFromStrings(Src);
  // Sections are sought by name, so their order in Src does not matter, and a missing one leaves
  // that part of the line as it was.
  if (const auto keys = sections.GetSection(QStringLiteral("Base"))) DeserializeFromStrings(*this, *keys);
  if (const auto groups = sections.GetSection(QStringLiteral("Group"))) FGroups.LoadFromSections(*groups);
  if (const auto syncs = sections.GetSection(QStringLiteral("Sync"))) FSyncs.LoadFromSections(*syncs);
}

void TMusicLyricTelopItem::AnalyzeLyricLine() {
  // Emptied first because the loops below append; times and sync settings held by the old groups
  // are lost.
  FGroups.Clear();
  FSyncs.Clear();
  ParseLyricMarkup(FLyric, FSources);
  for (int s = 0; s < FSources.Count(); ++s) {
    const TMusicLyricTelopSourceItem& segment = FSources.GetItem(s);
    TMusicLyricTelopGroupItem* group = FGroups.AddNew();
    group->SetLyricGroupIndex(s);
    SplitWords(segment.Display, s, false, group->Lyrics());
    if (segment.HasRubi) SplitWords(segment.Rubi, s, true, group->Rubis());
  }
  // Only lyric characters get slots, ruby does not. Groups of one and two characters give slots 0
  // to 2 with group and character indexes 0/0, 1/0 and 1/1.
  for (int g = 0; g < FGroups.Count(); ++g) {
    TMusicLyricTelopGroupItem* group = FGroups.GetGroups(g);
    for (int i = 0; i < group->Lyrics().Count(); ++i) {
      TMusicLyricTelopWordItem* slot = FSyncs.AddNew();
      slot->SetGroupIndex(g);
      slot->SetIndexInGroup(i);
    }
  }
  for (int k = 0; k < FSyncs.Count(); ++k) {
    const int g = FSyncs.GetWords(k)->GroupIndex();
    if (g < 0 || g >= FGroups.Count()) continue;
    TMusicLyricTelopGroupItem* group = FGroups.GetGroups(g);
    // -1 means no slot seen yet, so the first slot fixes the start while each later one pushes the
    // end along. In the example above group 0 covers slots 0 to 0 and group 1 covers 1 to 2; a
    // group without characters keeps -1 for both.
    if (group->StartSyncIndex() == -1) group->SetStartSyncIndex(k);
    group->SetEndSyncIndex(k);
  }
}

void TMusicLyricTelopList::BuildLyricOccur() {
  QHash<QString, int> seen;
  // A text not seen before starts at 0 in the hash, and the increment comes after the value is
  // used: the lines la, lu, la get 0, 0 and 1.
  for (TMusicLyricTelopItem* line : *this) line->SetOccur(seen[line->Lyric()]++);
}

int TMusicLyricTelopList::IndexOfLyricOccur(const QString& Lyric, int Occur) const {
  for (int i = 0; i < Count(); ++i) {
    const TMusicLyricTelopItem* line = Items(i);
    if (line->Occur() == Occur && line->Lyric() == Lyric) return i;
  }
  return -1;
}

void TMusicLyricTelopList::SetLyrics(const QStringList& Strings) {
  Clear();
  for (const QString& text : Strings) AddNew()->SetLyric(text);
}

std::vector<std::unique_ptr<TMusicLyricTelopItem>> TMusicLyricTelopList::TakeAll() {
  // Sized in advance so that filling from the back still yields list order. Ownership of each line
  // passes to the returned pointers.
  std::vector<std::unique_ptr<TMusicLyricTelopItem>> lines(static_cast<size_t>(Count()));
  // Taken from the end, so that every removal is cheap.
  for (int i = Count() - 1; i >= 0; --i)
    lines[size_t(i)].reset(static_cast<TMusicLyricTelopItem*>(ExtractAt(i).release()));
  return lines;
}
