/*
 * Turns a character's costume settings into effect sections of an alias text. The Add functions
 * append an empty writer to an object, the caller points it at the costume data, and SaveToAlias
 * later reads through those pointers, so costume changes made in between still reach the text. The
 * eye blink and talk writers both send their five parts through FillEyeMouthSlots before writing
 * them.
 */
#include "chara/aliasmanagerfilterpsd.h"

#include <algorithm>

#include "chara/charapsditem.h"
#include "host/alias/aliasformat.h"
#include "host/alias/aliasmanagerobjectitem.h"
#include "host/alias/aliasstringlist.h"

std::array<int, 5> FillEyeMouthSlots(std::array<int, 5> Slots) {
  const auto empty = std::count(Slots.begin(), Slots.end(), 0);
  // With no gap there is nothing to fill, and with five there is no part to borrow.
  if (empty == 0 || empty == 5) return Slots;
  // Slots[0] is slot 1 ("閉じ"), Slots[4] slot 5 ("開き").
  for (int round = 0; round < 3; ++round) {
    // This pass runs first, so a single gap between two parts takes the more open one: {1, 0, 3,
    // 4, 5} becomes {1, 3, 3, 4, 5}.
    for (int i = 4; i >= 1;) {
      if (Slots[i] != 0 && Slots[i - 1] == 0) {
        Slots[i - 1] = Slots[i];
        // Stepping by two skips the slot just filled, so a part moves one slot a pass and both
        // ends share a wide gap: {1, 0, 0, 0, 5} becomes {1, 0, 0, 5, 5} here, {1, 1, 0, 5, 5}
        // after the other pass and {1, 1, 5, 5, 5} in round two.
        i -= 2;
      } else {
        i -= 1;
      }
    }
    for (int i = 0; i <= 3;) {
      if (Slots[i] != 0 && Slots[i + 1] == 0) {
        Slots[i + 1] = Slots[i];
        i += 2;
      } else {
        i += 1;
      }
    }
  }
  return Slots;
}

namespace {

// Same order as the slot array, because AddSlots pairs the two by index.
const QString kSlotNames[5] = {QStringLiteral("閉じ"), QStringLiteral("ほぼ閉じ"), QStringLiteral("半開き"),
                               QStringLiteral("ほぼ開き"), QStringLiteral("開き")};

void AddSlots(TAliasStringList& Strings, const std::array<int, 5>& Slots) {
  const std::array<int, 5> filled = FillEyeMouthSlots(Slots);
  for (int i = 0; i < 5; ++i) Strings.AddKeyValue(kSlotNames[i], filled[size_t(i)]);
}

}  // namespace

void TAliasManagerFilterPsd::SaveToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("Ovelund PSD View"));
  Strings.AddKeyValue(QStringLiteral("PSDファイル"), PSDFileName);
  Strings.AddKeyValue(QStringLiteral("反転"), AliasFlipText(PSDConfig ? PSDConfig->Base().Inversion() : 0));
  Strings.AddKeyValue(QStringLiteral("服装データ"), PSDConfig ? PSDConfig->Dress().LayerStr() : QString());
}

void TAliasManagerFilterEyeSyncBlink::SaveToAlias(TAliasStringList& Strings) const {
  // Q_ASSERT does nothing in release builds, where a null pointer would be dereferenced on the
  // next line.
  Q_ASSERT(EyeSyncBlink);
  const TPSDEyeSyncBlinkItem& eye = *EyeSyncBlink;
  Strings.AddEffect(QStringLiteral("Ovelund 目パチ"));
  Strings.AddKeyFloat(QStringLiteral("間隔（秒）"), eye.EyeInterval(), 2);
  Strings.AddKeyFloat(QStringLiteral("速度（秒）"), eye.EyeSpeed(), 2);
  // Written outside AddSlots, so this part neither fills a gap nor is replaced when it is 0.
  Strings.AddKeyValue(QStringLiteral("無し"), eye.Eye0());
  AddSlots(Strings, {eye.Eye1(), eye.Eye2(), eye.Eye3(), eye.Eye4(), eye.Eye5()});
}

void TAliasManagerFilterLipSyncTalk::SaveToAlias(TAliasStringList& Strings) const {
  Q_ASSERT(LipSyncTalk);
  const TPSDLipSyncTalkItem& talk = *LipSyncTalk;
  Strings.AddEffect(QStringLiteral("Ovelund 口パク（トーク）"));
  Strings.AddKeyValue(QStringLiteral("参照レイヤー"), talk.Layer());
  Strings.AddKeyFloat(QStringLiteral("速度（秒）"), talk.MouthSpeed(), 2);
  Strings.AddKeyValue(QStringLiteral("無し"), talk.Mouth0());
  AddSlots(Strings, {talk.Mouth1(), talk.Mouth2(), talk.Mouth3(), talk.Mouth4(), talk.Mouth5()});
}

void TAliasManagerFilterLipSyncSong::SaveToAlias(TAliasStringList& Strings) const {
  Q_ASSERT(LipSyncSong);
  const TPSDLipSyncSongItem& song = *LipSyncSong;
  Strings.AddEffect(QStringLiteral("Ovelund 口パク（ソング）"));
  Strings.AddKeyValue(QStringLiteral("参照レイヤー"), song.Layer());
  Strings.AddKeyFloat(QStringLiteral("速度（秒）"), song.MouthSpeed(), 2);
  Strings.AddKeyValue(QStringLiteral("通常"), song.MouthNon());
  Strings.AddKeyValue(QStringLiteral("あ"), song.MouthA());
  Strings.AddKeyValue(QStringLiteral("い"), song.MouthI());
  Strings.AddKeyValue(QStringLiteral("う"), song.MouthU());
  Strings.AddKeyValue(QStringLiteral("え"), song.MouthE());
  Strings.AddKeyValue(QStringLiteral("お"), song.MouthO());
  Strings.AddKeyValue(QStringLiteral("ん"), song.MouthN());
}

void TAliasManagerFilterPSDAnime::SaveToAlias(TAliasStringList& Strings) const {
  Q_ASSERT(PSD && Anime);
  Strings.AddEffect(QStringLiteral("Ovelund PSDAnime"));
  Strings.AddKeyValue(QStringLiteral("種類"), Anime->StyleStr());
  Strings.AddKeyFloat(QStringLiteral("間隔（秒）"), Anime->Interval(), 2);
  Strings.AddKeyFloat(QStringLiteral("速度（秒）"), Anime->Speed(), 2);
  Strings.AddKeyValue(QStringLiteral("データ"), Anime->PatternStr());
  // The path comes from the costume's own base settings, whereas TAliasManagerFilterPsd writes the
  // PSDFileName its caller assigned.
  Strings.AddKeyValue(QStringLiteral("PSDファイル"), PSD->Base().PSDFile());
}

// PSDConfig may stay null on this writer; the four below need their data pointers set before
// saving.
TAliasManagerFilterPsd* AddPSD(TAliasManagerObjectItem& Object) {
  return Object.AddFilter<TAliasManagerFilterPsd>();
}
TAliasManagerFilterEyeSyncBlink* AddEyeSyncBlink(TAliasManagerObjectItem& Object) {
  return Object.AddFilter<TAliasManagerFilterEyeSyncBlink>();
}
TAliasManagerFilterLipSyncTalk* AddLipSyncTalk(TAliasManagerObjectItem& Object) {
  return Object.AddFilter<TAliasManagerFilterLipSyncTalk>();
}
TAliasManagerFilterLipSyncSong* AddLipSyncSong(TAliasManagerObjectItem& Object) {
  return Object.AddFilter<TAliasManagerFilterLipSyncSong>();
}
TAliasManagerFilterPSDAnime* AddPSDAnime(TAliasManagerObjectItem& Object) {
  return Object.AddFilter<TAliasManagerFilterPSDAnime>();
}
