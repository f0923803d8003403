#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One parsed segment of a caption line's text. Positions and lengths count
// code points, so a character outside the basic plane is one position.
struct TMusicLyricTelopSourceItem {
  QString Display;  // the text shown
  QString Rubi;     // the ruby, empty when there is none
  bool HasRubi = false;
  bool IsBracket = false;  // "[word](ruby)" form
  // 1-based: the character's position for plain characters and escapes, the
  // position just past the construct for the two ruby forms.
  int StartPos = 0;
  int Length = 1;  // code points of Display for the bracket form, 1 otherwise
};

// The segments of one line, in text order (owned).
class TMusicLyricTelopSourceList {
 public:
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  // The segment at Index (0..Count-1).
  const TMusicLyricTelopSourceItem& GetItem(int Index) const { return *FItems.at(size_t(Index)); }
  TMusicLyricTelopSourceItem* Add(const QString& ADisplay, const QString& ARubi, int AStartPos, int ALen,
                                  bool AHasRubi, bool AIsBracket);

 private:
  std::vector<std::unique_ptr<TMusicLyricTelopSourceItem>> FItems;
};

// The ruby markup of a caption line, parsed into Segments (cleared first):
//   "\x"          x as a plain character (a final "\" gives nothing);
//   "[word](ruby)" a bracketed word with its ruby; "(ruby)" may be left
//                 out, and an unclosed "[" or "(" runs to the end of the text;
//   "x(ruby)"     one character with its ruby (HasRubi even when empty);
//   anything else one plain character.
// There is no nesting: "]" and ")" elsewhere are plain characters, and
// "[" or "\" inside a word or a ruby belong to it.
void ParseLyricMarkup(QStringView Text, TMusicLyricTelopSourceList& Segments);

// The code points of Text, each as its own string: a surrogate pair stays
// whole; a lone surrogate is a string of its own.
QStringList SplitCodePoints(QStringView Text);
