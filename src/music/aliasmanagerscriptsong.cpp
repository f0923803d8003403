/*
 * Writes the song script's section from a file name and an optional private copy of a lip-sync
 * entry.
 */
#include "music/aliasmanagerscriptsong.h"

#include "host/alias/aliasmanager.h"
#include "host/alias/aliasstringlist.h"

TAliasManagerScriptSong::~TAliasManagerScriptSong() = default;

void TAliasManagerScriptSong::SetLipSync(const TMusicLipSyncItem* Value) {
  if (!Value) {
    FLipSync.reset();
    return;
  }
  // An existing copy is overwritten in place, so a pointer from LipSync() survives a change of
  // entry but not a null.
  if (!FLipSync) FLipSync = std::make_unique<TMusicLipSyncItem>();
  FLipSync->Assign(Value);
}

void TAliasManagerScriptSong::SaveSectionsToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("ソング入力@Plenvik_Script"));
  Strings.AddKeyValue(QStringLiteral("ファイル"), FileName());
  // The test is on the entry, not its index, so track 0 is written too.
  if (FLipSync) Strings.AddKeyValue(QStringLiteral("トラック"), qint64(FLipSync->TrackIndex()));
}

TAliasManagerScriptSong* AddSong(TAliasManager& Manager) { return Manager.Add<TAliasManagerScriptSong>(); }
