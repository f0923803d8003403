#pragma once

#include <QString>
#include <array>

#include "host/alias/aliasmanagerfilteritem.h"

class TAliasManagerObjectItem;
class TCharaPSDAnimeItem;
class TCharaPSDItem;
class TPSDEyeSyncBlinkItem;
class TPSDLipSyncSongItem;
class TPSDLipSyncTalkItem;

// The character filters of the alias writer: sections of the editor-side
// "Ovelund" filters that draw a character and move its eyes, mouth and
// parts. Each writer reads the costume objects it is given when the text is
// written and never frees them: the caller keeps them alive until then.

// Draws the character: its PSD, mirror mode and costume layers. Without a
// costume the mirror text is "標準" and the layers are empty.
class TAliasManagerFilterPsd : public TAliasManagerFilterItem {
  Q_OBJECT
 public:
  using TAliasManagerFilterItem::TAliasManagerFilterItem;
  const TCharaPSDItem* PSDConfig = nullptr;
  QString PSDFileName;
  void SaveToAlias(TAliasStringList& Strings) const override;
};

// Eye blink; the five eye slots are filled (FillEyeMouthSlots) as written.
class TAliasManagerFilterEyeSyncBlink : public TAliasManagerFilterItem {
  Q_OBJECT
 public:
  using TAliasManagerFilterItem::TAliasManagerFilterItem;
  const TPSDEyeSyncBlinkItem* EyeSyncBlink = nullptr;
  void SaveToAlias(TAliasStringList& Strings) const override;
};

// Talk lip sync; the five mouth slots are filled as written.
class TAliasManagerFilterLipSyncTalk : public TAliasManagerFilterItem {
  Q_OBJECT
 public:
  using TAliasManagerFilterItem::TAliasManagerFilterItem;
  const TPSDLipSyncTalkItem* LipSyncTalk = nullptr;
  void SaveToAlias(TAliasStringList& Strings) const override;
};

// Song lip sync: one mouth per vowel, written as they are.
class TAliasManagerFilterLipSyncSong : public TAliasManagerFilterItem {
  Q_OBJECT
 public:
  using TAliasManagerFilterItem::TAliasManagerFilterItem;
  const TPSDLipSyncSongItem* LipSyncSong = nullptr;
  void SaveToAlias(TAliasStringList& Strings) const override;
};

// One part animation of a costume.
class TAliasManagerFilterPSDAnime : public TAliasManagerFilterItem {
  Q_OBJECT
 public:
  using TAliasManagerFilterItem::TAliasManagerFilterItem;
  const TCharaPSDItem* PSD = nullptr;
  const TCharaPSDAnimeItem* Anime = nullptr;
  void SaveToAlias(TAliasStringList& Strings) const override;
};

// Each appends a new writer to Object's filters (Object owns it) and returns it.
TAliasManagerFilterPsd* AddPSD(TAliasManagerObjectItem& Object);
TAliasManagerFilterEyeSyncBlink* AddEyeSyncBlink(TAliasManagerObjectItem& Object);
TAliasManagerFilterLipSyncTalk* AddLipSyncTalk(TAliasManagerObjectItem& Object);
TAliasManagerFilterLipSyncSong* AddLipSyncSong(TAliasManagerObjectItem& Object);
TAliasManagerFilterPSDAnime* AddPSDAnime(TAliasManagerObjectItem& Object);

// The five part slots of an eye or a talking mouth, closed to open (0 = no
// part). When some but not all are 0, an empty slot borrows its neighbour's
// part: three rounds of a right-to-left pass and a left-to-right pass, where
// a slot just filled is not passed on in the same pass.
std::array<int, 5> FillEyeMouthSlots(std::array<int, 5> Slots);
