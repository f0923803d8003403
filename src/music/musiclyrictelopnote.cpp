/*
 * Hands out the times of one track's notes to caption groups in a single forward pass.
 * MakeLyricSync first clears every group's synced mark, then filters out groups with their own
 * timing, runs the pass, and finishes with UpdateTime, which must come last because it works from
 * the group times set here.
 */
#include "music/musiclyrictelopnote.h"

#include <QSet>
#include <vector>

#include "music/musiclyrictelop.h"
#include "music/songdata.h"

namespace {

// The groups that take notes, in document order: those of lines that
// follow a track.
std::vector<TMusicLyricTelopGroupItem*> SyncedGroups(TMusicLyricTelop& Document) {
  // Groups are matched by address, so one is left out when that same object hangs under a line
  // that follows no track.
  QSet<const TMusicLyricTelopGroupItem*> ownTiming;
  for (const TMusicLyricTelopItem* line : Document.Lines())
    if (line->FollowsNoTrack())
      for (const TMusicLyricTelopGroupItem* group : line->Groups()) ownTiming.insert(group);
  std::vector<TMusicLyricTelopGroupItem*> groups;
  groups.reserve(size_t(Document.Syncs().Count()));
  for (TMusicLyricTelopGroupItem* group : Document.Syncs())
    if (!ownTiming.contains(group)) groups.push_back(group);
  return groups;
}

void SetFromNotes(TMusicLyricTelopGroupItem& Group, double Start, double End) {
  Group.SetStartSec(Start);
  Group.SetEndSec(End);
  Group.AddSyncNote(Start, End);
}

void SyncToNotes(const std::vector<TMusicLyricTelopGroupItem*>& Groups, const TSongNoteListEx& Notes) {
  const size_t m = Groups.size();
  const qint64 noteCount = Notes.Count();
  qint64 next = 0;  // the one note counter
  for (size_t a = 0; a < m;) {
    TMusicLyricTelopGroupItem& group = *Groups[a];
    const qint64 scale = group.SyncScale();
    if (scale == 0) {
      ++a;
    } else if (scale > 0) {
      // A group needs all its notes or the pass ends: with next 3 and scale 2, five notes suffice
      // (3 and 4), four do not.
      if (next + scale > noteCount) break;
      SetFromNotes(group, Notes.GetTracks(int(next))->StartSec(),
                   Notes.GetTracks(int(next + scale - 1))->EndSec());
      next += scale;
      ++a;
    } else {
      if (next >= noteCount) break;
      const TSongNoteItem& note = *Notes.GetTracks(int(next));
      // Scale -2 makes 3 parts, so a note from 1.0 to 2.5 gives 1.0-1.5, 1.5-2.0 and 2.0-2.5. If
      // the list ends sooner, the leftover parts are dropped and the others keep their length.
      const qint64 parts = -scale + 1;
      const double part = (note.EndSec() - note.StartSec()) / double(parts);
      for (qint64 c = 0; c < parts && a + size_t(c) < m; ++c)
        SetFromNotes(*Groups[a + size_t(c)], note.StartSec() + double(c) * part,
                     note.StartSec() + double(c + 1) * part);
      ++next;
      a += size_t(std::min<qint64>(parts, qint64(m - a)));
    }
  }
  // Groups that take no note sit at the end of the group before them.
  for (size_t i = 1; i < m; ++i) {
    // Going forward lets a run of such groups collapse onto one point; the first group has no
    // predecessor and is not moved.
    if (Groups[i]->SyncScale() != 0) continue;
    Groups[i]->SetStartSec(Groups[i - 1]->EndSec());
    Groups[i]->SetEndSec(Groups[i - 1]->EndSec());
  }
}

}  // namespace

void TMusicLyricTelopNote::MakeLyricSync() {
  if (!FLyricTelop) return;
  for (TMusicLyricTelopGroupItem* group : FLyricTelop->Syncs()) group->SetSynced(false);
  if (FSongData) {
    const int track = FSongData->Tracks().IndexOfTrack(FTrackIndex);
    if (track >= 0) {
      const TSongNoteListEx& notes = FSongData->Tracks().GetTracks(track)->Notes();
      if (notes.Count() > 0) SyncToNotes(SyncedGroups(*FLyricTelop), notes);
    }
  }
  FLyricTelop->UpdateTime();
}
