#pragma once

class TCharaPSDItem;

// The eye, talk and song slots of a costume as the eye and mouth page edits
// them: each slot holds the element-part index of one part, 0 when unset.
// Eye and talk slots are 0..5 (the pages use 1..5, closed to open), song
// slots 0..6 (rest, あ, い, う, え, お, ん).
inline constexpr int kEyeSlotCount = 6;
inline constexpr int kTalkSlotCount = 6;
inline constexpr int kSongSlotCount = 7;

// The first slot that holds PartIndex, -1 when none (and for an index below
// 1, which names no part).
int PartEyeSlot(const TCharaPSDItem& Config, int PartIndex);
int PartTalkSlot(const TCharaPSDItem& Config, int PartIndex);
int PartSongSlot(const TCharaPSDItem& Config, int PartIndex);

// Takes PartIndex out of every eye slot, then, for Tag 1..5, puts it into
// eye slot Tag and switches the eye blink on; Tag 0 only takes it out. False,
// with nothing changed, for a Tag outside 0..5 or a PartIndex below 1.
bool AssignEyeSlot(TCharaPSDItem& Config, int PartIndex, int Tag);
// The same over the talk slots (Tag 0..5) and the talk switch.
bool AssignTalkSlot(TCharaPSDItem& Config, int PartIndex, int Tag);
// The same over the song slots: Tag 1..7 sets song slot Tag - 1 and the
// song switch; Tag 0 only takes the part out.
bool AssignSongSlot(TCharaPSDItem& Config, int PartIndex, int Tag);

// Empties every slot of one kind and switches that kind off.
void ResetEyeSlots(TCharaPSDItem& Config);
void ResetTalkSlots(TCharaPSDItem& Config);
void ResetSongSlots(TCharaPSDItem& Config);
