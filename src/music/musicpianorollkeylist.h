#pragma once

#include <QPoint>
#include <unordered_map>
#include <vector>

class TMusicPianoRoll;

// White key number I (any integer, 0 being middle C): its MIDI note number,
// 60 + 12 * floor(I / 7) + the step of I mod 7 in C D E F G A B.
int WhiteKeyNote(int I);
// Whether white key I has a black key (the note one above) to its upper side:
// C, D, F, G and A do.
bool WhiteKeyHasBlack(int I);

// One laid-out key, in logical coordinates. XLeft..XRight is its extent
// along the keyboard (x in the vertical layout, y from top to bottom in the
// horizontal one), NoteXLeft..NoteXRight the lane its notes fill.
struct TMusicPianoRollKeyItem {
  int Key = 0;  // MIDI note number
  int XLeft = 0;
  int XRight = 0;
  bool IsBlackKey = false;
  int NoteXLeft = 0;
  int NoteXRight = 0;
  std::vector<QPoint> KeyPolygon;  // the key's outline
  QPoint StrikeMarkPoint;
};
using TMusicPianoRollVKeyItem = TMusicPianoRollKeyItem;
using TMusicPianoRollHKeyItem = TMusicPianoRollKeyItem;

// The keys of one layout that lie in the view: white keys first, then black
// keys, each run from low to high. Rebuilt from the settings for every frame.
class TMusicPianoRollKeyList {
 public:
  virtual ~TMusicPianoRollKeyList();
  // Clears, then lays out the keys for the document's settings.
  virtual void BuildLayout(const TMusicPianoRoll& PianoRoll) = 0;

  void Clear();
  // Appends a key whose lane is its own extent; returns its index.
  int AddKey(int Key, int XLeft, int XRight, bool IsBlackKey);
  // The first item of that note number, -1 when it is not laid out.
  int IndexOfKey(int Key) const;
  // Index is 0..GetCount()-1.
  const TMusicPianoRollKeyItem& GetItem(int Index) const { return FItems.at(size_t(Index)); }
  int GetCount() const { return int(FItems.size()); }

 protected:
  TMusicPianoRollKeyItem& Item(int Index) { return FItems.at(size_t(Index)); }

 private:
  std::vector<TMusicPianoRollKeyItem> FItems;
  std::unordered_map<int, int> FIndexByKey;
};

// Keyboard across the bottom of the view, notes falling onto it.
class TMusicPianoRollVKeyList : public TMusicPianoRollKeyList {
 public:
  void BuildLayout(const TMusicPianoRoll& PianoRoll) override;
};

// Keyboard down the left edge of the view, higher notes higher, notes
// moving left onto it.
class TMusicPianoRollHKeyList : public TMusicPianoRollKeyList {
 public:
  void BuildLayout(const TMusicPianoRoll& PianoRoll) override;
};
