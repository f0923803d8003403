#pragma once

#include "explorer/explorerfileitem.h"
#include "host/alias/aliasmanagerobjectitem.h"

class TAliasManager;

// A sound-file object made from an Explorer sound entry: the whole file,
// with the entry's speed, track, loop, pan and volume (rising from or
// falling to 0 by its fade mode). The writer keeps a copy of the entry, so
// the list the entry came from may change meanwhile.
class TAliasManagerObjectSound : public TAliasManagerObjectItem {
  Q_OBJECT
 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;

  const TExplorerFileSoundItem* Sound() const { return &FSound; }
  // Copies the entry's settings.
  void SetSound(const TExplorerFileSoundItem& Value) { FSound.Assign(&Value); }

 protected:
  // "再生位置" runs to the file's length (0 for a missing file), measured
  // through the process's sound length cache.
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;

 private:
  TExplorerFileSoundItem FSound;
};

// A picture-file object made from an Explorer picture entry, placed,
// rotated, scaled and blended by the entry's settings. Keeps a copy of the entry.
class TAliasManagerObjectPicture : public TAliasManagerObjectItem {
  Q_OBJECT
 public:
  using TAliasManagerObjectItem::TAliasManagerObjectItem;

  const TExplorerFilePicturelItem* Picture() const { return &FPicture; }
  void SetPicture(const TExplorerFilePicturelItem& Value) { FPicture.Assign(&Value); }

 protected:
  void SaveSectionsToAlias(TAliasStringList& Strings) const override;

 private:
  TExplorerFilePicturelItem FPicture;
};

// The alias writer's add operations for these two kinds: a new writer
// appended to Manager, which owns it until its next Clear.
TAliasManagerObjectSound* AddSound(TAliasManager& Manager);
TAliasManagerObjectPicture* AddPicture(TAliasManager& Manager);
