#pragma once

#include <QStringList>

#include "chara/charapsdanimeitem.h"
#include "chara/psdconfigbase.h"
#include "chara/psdeyesyncblinkitem.h"
#include "chara/psdlipsyncsongitem.h"
#include "chara/psdlipsynctalkitem.h"
#include "chara/thumbnailscaleitem.h"
#include "persistence/rttipersistentinilist.h"

// One costume of a character: its thumbnail entry and six settings objects,
// created and freed with it. Only the entry's own properties are its stored
// properties; the settings travel in sections of their own (SaveToStrings).
class TCharaPSDItem : public ThumbnailScaleItem {
  Q_OBJECT
 public:
  explicit TCharaPSDItem(QObject* Parent = nullptr);
  ~TCharaPSDItem() override;

  TPSDConfigBase& Base() { return FBase; }
  const TPSDConfigBase& Base() const { return FBase; }
  TPSDEyeSyncBlinkItem& EyeSyncBlink() { return FEyeSyncBlink; }
  const TPSDEyeSyncBlinkItem& EyeSyncBlink() const { return FEyeSyncBlink; }
  TPSDLipSyncTalkItem& LipSyncTalk() { return FLipSyncTalk; }
  const TPSDLipSyncTalkItem& LipSyncTalk() const { return FLipSyncTalk; }
  TPSDLipSyncSongItem& LipSyncSong() { return FLipSyncSong; }
  const TPSDLipSyncSongItem& LipSyncSong() const { return FLipSyncSong; }
  TCharaPSDDressItem& Dress() { return FDress; }
  const TCharaPSDDressItem& Dress() const { return FDress; }
  TCharaPSDAnimeList& Animes() { return FAnimes; }
  const TCharaPSDAnimeList& Animes() const { return FAnimes; }

  // The stored properties; from another costume also every settings object.
  void Assign(const TRTTIPersistent* Source) override;

  // Appends the costume as a section text with brackets "{" "}": "Root"
  // (the entry), "Base", "EyeSyncBlink", "LipSyncTalk", "LipSyncSong",
  // "Dress" and "Anime" (the animations as a "<" ">" section text).
  void SaveToStrings(QStringList& ts) const;
  // Reads such a text; a missing section leaves its object as it is, and the
  // animations read are appended.
  void LoadFromStrings(const QStringList& ts);

  // The same section file at Filename, without "Dress" and "Anime".
  // LoadFromFile: false when the file is missing; EEncodingError when it is
  // not UTF-8 (nothing changes then).
  bool LoadFromFile() override;
  bool SaveToFile() override;

 private:
  TPSDConfigBase FBase;
  TPSDEyeSyncBlinkItem FEyeSyncBlink;
  TPSDLipSyncTalkItem FLipSyncTalk;
  TPSDLipSyncSongItem FLipSyncSong;
  TCharaPSDDressItem FDress;
  TCharaPSDAnimeList FAnimes;
};

// The costumes of one character, stored in its costume file: sections "[0]",
// "[1]", … each holding one costume's section text.
class TCharaPSDList : public TRTTIPersistentIniList<TCharaPSDItem> {
 public:
  QString FileName() const { return Filename(); }
  void SetFileName(const QString& Value);
  TCharaPSDItem* GetPSDs(int Index) const { return Items(Index); }

  // When the file exists, appends one costume per section "0", "1", … up to
  // the first gap (at most 9999); the list is not emptied first. The file is
  // read whole into new costumes before any is added, so a file that is not
  // UTF-8 raises EEncodingError (naming the file and byte) and adds nothing.
  // False when the file is missing.
  bool LoadFromFile() override;
  // Replaces the file with every costume. After a load of this file failed,
  // EFileError instead: a list that could not be read is never written over
  // the costumes it failed to read.
  void SaveToFile() override;

  // The costume file's text, for a file and for tests.
  QStringList SaveToSectionStrings() const;
  // Costumes read from a costume file's text, not yet in any list.
  static std::vector<std::unique_ptr<TCharaPSDItem>> ReadSectionStrings(const QStringList& Lines);

 private:
  bool FReadFailed = false;
};
