#pragma once

#include <vector>

#include "music/musiclyrictelopword.h"
#include "persistence/rttipersistentinilist.h"

// One group of a caption line: a single character, or a bracketed word, with
// its ruby. The group is what takes notes in the sync and what the colour
// wipe crosses from StartSec to EndSec.
class TMusicLyricTelopGroupItem : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the key order of "LyricTelopData.Ini".
  Q_PROPERTY(double StartSec READ StartSec WRITE SetStartSec)
  Q_PROPERTY(double EndSec READ EndSec WRITE SetEndSec)
  Q_PROPERTY(int LyricGroupIndex READ LyricGroupIndex WRITE SetLyricGroupIndex)
  Q_PROPERTY(int StartSyncIndex READ StartSyncIndex WRITE SetStartSyncIndex)
  Q_PROPERTY(int EndSyncIndex READ EndSyncIndex WRITE SetEndSyncIndex)
  Q_PROPERTY(int SyncScale READ SyncScale WRITE SetSyncScale)
  Q_PROPERTY(bool Synced READ Synced WRITE SetSynced)
  RTTI_FIELD(double, StartSec, 0)  // song seconds
  RTTI_FIELD(double, EndSec, 0)
  RTTI_FIELD(int, LyricGroupIndex, 0)  // the group's index in its line
  RTTI_FIELD(int, StartSyncIndex, -1)  // first of the line's sync slots it covers, -1 for none
  RTTI_FIELD(int, EndSyncIndex, -1)    // last of them, -1 for none
  // Notes the group takes: s > 0 takes s notes, 0 none, -k shares one note
  // with the next k groups.
  RTTI_FIELD(int, SyncScale, 1)
  RTTI_FIELD(bool, Synced, false)  // the last sync run gave the group a time from notes

 public:
  explicit TMusicLyricTelopGroupItem(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}

  TMusicLyricTelopWordList& Lyrics() { return FLyrics; }
  const TMusicLyricTelopWordList& Lyrics() const { return FLyrics; }
  TMusicLyricTelopWordList& Rubis() { return FRubis; }
  const TMusicLyricTelopWordList& Rubis() const { return FRubis; }
  // The note intervals the last sync run gave the group.
  TMusicLyricTelopWordList& Syncs() { return FSyncs; }
  const TMusicLyricTelopWordList& Syncs() const { return FSyncs; }

  // The texts of the lyric characters joined.
  QString Lyric() const { return FLyrics.JoinedText(); }
  // EndSec - StartSec; setting it moves EndSec.
  double Len() const { return FEndSec - FStartSec; }
  void SetLen(double Value) { FEndSec = FStartSec + Value; }

  // Sets Synced and makes [NoteStart, NoteEnd] the group's one note interval.
  void AddSyncNote(double NoteStart, double NoteEnd);
  // Spreads the group's time evenly over its lyric characters and, when it
  // has any, over its ruby characters; without lyric characters nothing changes.
  void UpdateTime();

 private:
  TMusicLyricTelopWordList FLyrics;
  TMusicLyricTelopWordList FRubis;
  TMusicLyricTelopWordList FSyncs;
};

// The groups of a line, in text order; stored in the line's "{Group}"
// section as "(Base_i)", "(Lyric_i)", "(Rubi_i)" and "(Sync_i)" per group.
class TMusicLyricTelopGroupList : public TRTTIPersistentIniList<TMusicLyricTelopGroupItem> {
 public:
  TMusicLyricTelopGroupItem* GetGroups(int Index) const { return Items(Index); }
  // Appends the four sections of every group to Dest.
  void SaveToSections(QStringList& Dest) const;
  // Replaces the groups by those of the sections: group i needs "Lyric_i";
  // its "Rubi_i", "Sync_i" and "Base_i" are read in that order, and the first
  // of them that is missing ends the reading, the group keeping what was read.
  void LoadFromSections(const QStringList& Src);
};

// A plain list of groups of several lines; it owns nothing.
class TMusicLyricTelopGroupListEx {
 public:
  int Count() const { return int(FGroups.size()); }
  // The group at Index (0..Count-1).
  TMusicLyricTelopGroupItem* GetGroups(int Index) const { return FGroups.at(size_t(Index)); }
  // Position of Group by identity, -1 when absent.
  int IndexOfGroup(const TMusicLyricTelopGroupItem* Group) const;
  void Add(TMusicLyricTelopGroupItem* Group) { FGroups.push_back(Group); }
  void Clear() { FGroups.clear(); }

  auto begin() const { return FGroups.begin(); }
  auto end() const { return FGroups.end(); }

 private:
  std::vector<TMusicLyricTelopGroupItem*> FGroups;
};
