/*
 * Links PSD parts to the eye and mouth slots of a costume's blink, talk and song settings. The
 * three kinds share FirstSlot and RemovePart, which reach the slots through the getters and
 * setters passed in. Assigning first takes the part out of its kind's slots, then stores it and
 * switches that kind's style to 1. The kinds are independent, so one part may hold an eye slot and
 * a mouth slot at once.
 */
#include "chara/charapsdpartslots.h"

#include <functional>

#include "chara/charapsditem.h"

namespace {

using TGetSlot = std::function<int(int Slot)>;
using TSetSlot = std::function<void(int Slot, int Value)>;

int FirstSlot(int Count, int PartIndex, const TGetSlot& Get) {
  // An empty slot holds 0, so without this check a part index of 0 would find the first empty
  // slot.
  if (PartIndex < 1) return -1;
  for (int slot = 0; slot < Count; ++slot)
    if (Get(slot) == PartIndex) return slot;
  return -1;
}

// Every slot that holds the part is emptied first, so a part is at most one
// state of a kind: moving it from "closed" to "half open" leaves no trace.
void RemovePart(int Count, int PartIndex, const TGetSlot& Get, const TSetSlot& Set) {
  for (int slot = 0; slot < Count; ++slot)
    if (Get(slot) == PartIndex) Set(slot, 0);
}

}  // namespace

int PartEyeSlot(const TCharaPSDItem& Config, int PartIndex) {
  const auto& eye = Config.EyeSyncBlink();
  return FirstSlot(kEyeSlotCount, PartIndex, [&](int Slot) { return eye.Eyes(Slot); });
}

int PartTalkSlot(const TCharaPSDItem& Config, int PartIndex) {
  const auto& talk = Config.LipSyncTalk();
  return FirstSlot(kTalkSlotCount, PartIndex, [&](int Slot) { return talk.Mouths(Slot); });
}

int PartSongSlot(const TCharaPSDItem& Config, int PartIndex) {
  const auto& song = Config.LipSyncSong();
  return FirstSlot(kSongSlotCount, PartIndex, [&](int Slot) { return song.Mouths(Slot); });
}

bool AssignEyeSlot(TCharaPSDItem& Config, int PartIndex, int Tag) {
  // Tag 0 only takes the part out. Otherwise Tag is the slot number itself, so slot 0 is never
  // filled here.
  if (PartIndex < 1 || Tag < 0 || Tag >= kEyeSlotCount) return false;
  auto& eye = Config.EyeSyncBlink();
  RemovePart(
      kEyeSlotCount, PartIndex, [&](int Slot) { return eye.Eyes(Slot); },
      [&](int Slot, int Value) { eye.SetEyes(Slot, Value); });
  // The removal has to be done by now; run after the store, it would empty the new slot again. A
  // part already in slot Tag is replaced. With tag 0 the style stays as it was, even if no slot is
  // filled any more.
  if (Tag > 0) {
    eye.SetEyes(Tag, PartIndex);
    Config.Base().SetEyeStyle(1);
  }
  return true;
}

bool AssignTalkSlot(TCharaPSDItem& Config, int PartIndex, int Tag) {
  if (PartIndex < 1 || Tag < 0 || Tag >= kTalkSlotCount) return false;
  auto& talk = Config.LipSyncTalk();
  RemovePart(
      kTalkSlotCount, PartIndex, [&](int Slot) { return talk.Mouths(Slot); },
      [&](int Slot, int Value) { talk.SetMouths(Slot, Value); });
  if (Tag > 0) {
    talk.SetMouths(Tag, PartIndex);
    Config.Base().SetLipStyle(1);
  }
  return true;
}

bool AssignSongSlot(TCharaPSDItem& Config, int PartIndex, int Tag) {
  // Unlike the eye and talk tags, song tags are one above their slot, so kSongSlotCount itself is
  // allowed: tag 1 fills slot 0, and a part given tag 3 is reported as 2 by PartSongSlot.
  if (PartIndex < 1 || Tag < 0 || Tag > kSongSlotCount) return false;
  auto& song = Config.LipSyncSong();
  RemovePart(
      kSongSlotCount, PartIndex, [&](int Slot) { return song.Mouths(Slot); },
      [&](int Slot, int Value) { song.SetMouths(Slot, Value); });
  if (Tag > 0) {
    song.SetMouths(Tag - 1, PartIndex);
    Config.Base().SetSongStyle(1);
  }
  return true;
}

// Empties slot 0 too and sets the style back to 0, which assigning tag 0 does not do.
void ResetEyeSlots(TCharaPSDItem& Config) {
  for (int slot = 0; slot < kEyeSlotCount; ++slot) Config.EyeSyncBlink().SetEyes(slot, 0);
  Config.Base().SetEyeStyle(0);
}

void ResetTalkSlots(TCharaPSDItem& Config) {
  for (int slot = 0; slot < kTalkSlotCount; ++slot) Config.LipSyncTalk().SetMouths(slot, 0);
  Config.Base().SetLipStyle(0);
}

void ResetSongSlots(TCharaPSDItem& Config) {
  for (int slot = 0; slot < kSongSlotCount; ++slot) Config.LipSyncSong().SetMouths(slot, 0);
  Config.Base().SetSongStyle(0);
}
