#pragma once

#include <memory>

#include "host/alias/aliasmanagerobjectitem.h"
#include "music/musiclipsync.h"

class TAliasManager;

// The song script object ("ソング入力@Plenvik_Script"): names a song text
// file and, with a lip-sync entry, the track whose notes the editor-side
// script reads to move a mouth. The writer keeps a copy of the entry, so the
// list it came from may change meanwhile.
class TAliasManagerScriptSong : public TAliasManagerObjectItem {
  Q_OBJECT
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  RTTI_FIELD(QString, FileName, QString())
 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;
  ~TAliasManagerScriptSong() override;

  // The entry's copy; null when none was given.
  const TMusicLipSyncItem* LipSync() const { return FLipSync.get(); }
  // Copies Value's settings; null forgets the entry (no "トラック" line).
  void SetLipSync(const TMusicLipSyncItem* Value);

 protected:
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;

 private:
  std::unique_ptr<TMusicLipSyncItem> FLipSync;
};

// The alias writer's add operation for song objects: a new writer appended
// to Manager, which owns it until its next Clear.
TAliasManagerScriptSong* AddSong(TAliasManager& Manager);
