/*
 * Lays out the piano keyboard for one frame, turning white and black key numbers into extents,
 * note lanes, outlines and strike-mark points in logical coordinates. Both BuildLayout methods
 * empty the list, let AddAxisKeys place the visible keys along the keyboard's axis, then work
 * across that axis to build the polygons. The white-key steps search the same list for black
 * neighbours, so the keys must be added before a lane or outline is shaped. Lanes are narrowed
 * only in the vertical layout; the horizontal one leaves them as wide as the key.
 */
#include "music/musicpianorollkeylist.h"

#include <algorithm>

#include "music/musicpianoroll.h"
#include "music/pianorollmath.h"

namespace {

const int kWhiteSteps[7] = {0, 2, 4, 5, 7, 9, 11};

// C++ division truncates toward zero, so negative values are moved down by 6 first: -1 gives -7 /
// 7 = -1 and -8 gives -14 / 7 = -2. The remainder I - 7 * result then stays in 0..6, as the index
// into kWhiteSteps requires.
qint64 FloorDiv7(qint64 I) { return I >= 0 ? I / 7 : (I - 6) / 7; }

// The keys of the keyboard's axis, before lanes and outlines: white keys i
// from -128 to 128, then black keys i from -100 to 100, those whose extent
// meets First..Last. Direction +1 puts higher notes at larger coordinates
// (the vertical layout's x), -1 at smaller ones (the horizontal layout's y).
void AddAxisKeys(TMusicPianoRollKeyList& Keys, const TMusicPianoRollConfig& Config, int Direction, int First,
                 int Last) {
  const double pitch = double(Config.WhiteKeyWidth()) + Config.WhiteKeyMargin();
  const auto visible = [&](int Left, int Right) { return Right >= First && Left <= Last; };
  for (int i = -128; i <= 128; ++i) {
    const double c = double(Config.KeyShift()) + double(Direction) * i;
    // White key i is centred on c * pitch. With width 20, margin 2 and shift 0, key 1 spans 12..32
    // upward in x, or -32..-12 with Direction -1. Working from i each time keeps rounding errors
    // from adding up.
    const double v = c * pitch - Config.WhiteKeyWidth() * 0.5;
    const int left = RoundLogical(v);
    const int right = RoundLogical(v + Config.WhiteKeyWidth());
    if (visible(left, right)) Keys.AddKey(WhiteKeyNote(i), left, right, false);
  }
  for (int i = -100; i <= 100; ++i) {
    if (!WhiteKeyHasBlack(i)) continue;
    const double c = double(Config.KeyShift()) + double(Direction) * i;
    // A black key is centred half a pitch toward the higher notes, between white keys i and i + 1:
    // at pitch 22 and width 12, the one above key 0 spans 5..17.
    const double m = (c + Direction * 0.5) * pitch;
    const int left = RoundLogical(m - Config.BlackKeyWidth() * 0.5);
    const int right = RoundLogical(m + Config.BlackKeyWidth() * 0.5);
    if (visible(left, right)) Keys.AddKey(WhiteKeyNote(i) + 1, left, right, true);
  }
}

// The strict comparisons mean that extents which merely meet at an edge do not overlap.
bool Overlaps(int Left, int Right, const TMusicPianoRollKeyItem& Black) {
  return Black.XLeft < Right && Black.XRight > Left;
}

// Points must not be empty, since front() is read first; both callers fill the polygon beforehand.
int LargestCoordinate(const std::vector<QPoint>& Points, bool Vertical) {
  int largest = Vertical ? Points.front().y() : Points.front().x();
  for (const QPoint& point : Points) largest = std::max(largest, Vertical ? point.y() : point.x());
  return largest;
}

// Middle of an extent, truncated toward zero.
int Middle(const TMusicPianoRollKeyItem& Item) { return int((qint64(Item.XLeft) + Item.XRight) / 2); }

}  // namespace

int WhiteKeyNote(int I) {
  // For I = -1 the octave is -1 and the step index 6, so the note is 60 - 12 + 11 = 59, the B
  // below middle C.
  const qint64 octave = FloorDiv7(I);
  return int(60 + 12 * octave + kWhiteSteps[I - 7 * octave]);
}

bool WhiteKeyHasBlack(int I) {
  const qint64 step = I - 7 * FloorDiv7(I);
  return step != 2 && step != 6;
}

TMusicPianoRollKeyList::~TMusicPianoRollKeyList() = default;

// The map holds indexes into FItems, so both have to be emptied together.
void TMusicPianoRollKeyList::Clear() {
  FItems.clear();
  FIndexByKey.clear();
}

int TMusicPianoRollKeyList::AddKey(int Key, int XLeft, int XRight, bool IsBlackKey) {
  TMusicPianoRollKeyItem item;
  item.Key = Key;
  item.XLeft = XLeft;
  item.XRight = XRight;
  item.IsBlackKey = IsBlackKey;
  item.NoteXLeft = XLeft;
  item.NoteXRight = XRight;
  FItems.push_back(std::move(item));
  const int index = GetCount() - 1;
  FIndexByKey.emplace(Key, index);  // an earlier item of the same note stays the one found
  return index;
}

int TMusicPianoRollKeyList::IndexOfKey(int Key) const {
  const auto found = FIndexByKey.find(Key);
  return found == FIndexByKey.end() ? -1 : found->second;
}

void TMusicPianoRollVKeyList::BuildLayout(const TMusicPianoRoll& PianoRoll) {
  const TMusicPianoRollConfig& config = PianoRoll.Config();
  Clear();
  AddAxisKeys(*this, config, 1, config.ViewLeft(), config.ViewRight());

  // Each white key's lane gives way to the black keys beside it.
  for (int w = 0; w < GetCount(); ++w) {
    TMusicPianoRollKeyItem& white = Item(w);
    if (white.IsBlackKey) continue;
    for (int b = 0; b < GetCount(); ++b) {
      const TMusicPianoRollKeyItem& black = GetItem(b);
      if (!black.IsBlackKey || !Overlaps(white.NoteXLeft, white.NoteXRight, black)) continue;
      // The side trimmed depends on where the black key starts. A white key 12..32 with black keys
      // 5..17 and 27..39 first gets its left side moved to 17, then its right side to 27. Later
      // tests see the lane already narrowed.
      if (white.NoteXLeft < black.XLeft)
        white.NoteXRight = black.XLeft;
      else
        white.NoteXLeft = black.XRight;
    }
  }

  const qint64 top = qint64(config.ViewBottom()) - config.KeyBottomMargin();  // the keyboard's upper edge
  const int b = ClampLogical(top);
  const int n = ClampLogical(top + config.BlackKeyTopOffset() + config.BlackKeyHeight());
  const int bottom = ClampLogical(top + config.WhiteKeyHeight());
  const int blackTop = ClampLogical(top + config.BlackKeyTopOffset());
  const int blackBottom = ClampLogical(qint64(blackTop) + config.BlackKeyHeight());
  for (int k = 0; k < GetCount(); ++k) {
    TMusicPianoRollKeyItem& key = Item(k);
    if (key.IsBlackKey) {
      // RenderPiano reads point 0 as the upper left corner and point 2 as the lower right one, so
      // this order has to stay.
      key.KeyPolygon = {
          {key.XLeft, blackTop}, {key.XRight, blackTop}, {key.XRight, blackBottom}, {key.XLeft, blackBottom}};
    } else {
      // The cut-outs where the black keys beside it reach into the white key.
      int r = key.XRight;
      int l = key.XLeft;
      bool hasRight = false;
      bool hasLeft = false;
      for (int other = 0; other < GetCount(); ++other) {
        const TMusicPianoRollKeyItem& black = GetItem(other);
        if (!black.IsBlackKey || !Overlaps(key.XLeft, key.XRight, black)) continue;
        // Comparing the sums of the edges compares the middles without halving. For white 12..32
        // the sum is 44: black 27..39 (66) sets r to 27, black 5..17 (22) sets l to 17. Without a
        // neighbour, r or l stays on the key's own edge and that side runs straight.
        if (qint64(black.XLeft) + black.XRight > qint64(key.XLeft) + key.XRight) {
          if (!hasRight) r = black.XLeft;
          hasRight = true;
        } else {
          if (!hasLeft) l = black.XRight;
          hasLeft = true;
        }
      }
      key.KeyPolygon = {
          {key.XLeft, bottom}, {key.XRight, bottom}, {key.XRight, n}, {r, n}, {r, b}, {l, b}, {l, n},
          {key.XLeft, n}};
    }
    key.StrikeMarkPoint = QPoint(Middle(key), ClampLogical(qint64(LargestCoordinate(key.KeyPolygon, true)) -
                                                           config.StrikeMarkOffsetY()));
  }
}

void TMusicPianoRollHKeyList::BuildLayout(const TMusicPianoRoll& PianoRoll) {
  const TMusicPianoRollConfig& config = PianoRoll.Config();
  Clear();
  AddAxisKeys(*this, config, -1, config.ViewTop(), config.ViewBottom());

  const qint64 outer = config.ViewLeft();
  const int edge = ClampLogical(outer);
  const int inner = ClampLogical(outer + config.WhiteKeyHeight());
  const int cutDepth = ClampLogical(outer + config.BlackKeyTopOffset() + config.BlackKeyHeight());
  const int blackOuter = ClampLogical(outer + config.BlackKeyTopOffset());
  const int blackInner = ClampLogical(qint64(blackOuter) + config.BlackKeyHeight());
  for (int k = 0; k < GetCount(); ++k) {
    TMusicPianoRollKeyItem& key = Item(k);
    if (key.IsBlackKey) {
      // Here the extent along the keyboard is y, so XLeft and XRight go into the second
      // coordinate.
      key.KeyPolygon = {{blackOuter, key.XLeft},
                        {blackInner, key.XLeft},
                        {blackInner, key.XRight},
                        {blackOuter, key.XRight}};
    } else {
      // Black keys overlapping the white key, clipped to it, in order, with
      // touching ones joined: each is one cut-out of the outer edge.
      std::vector<std::pair<int, int>> cuts;
      for (int other = 0; other < GetCount(); ++other) {
        const TMusicPianoRollKeyItem& black = GetItem(other);
        if (!black.IsBlackKey || !Overlaps(key.XLeft, key.XRight, black)) continue;
        cuts.emplace_back(std::max(black.XLeft, key.XLeft), std::min(black.XRight, key.XRight));
      }
      std::sort(cuts.begin(), cuts.end());
      std::vector<std::pair<int, int>> joined;
      for (const auto& cut : cuts) {
        // Cuts 0..5, 5..9 and 14..20 become 0..9 and 14..20. Left apart, the first two would send
        // the outline back to the outer edge between them. The merge relies on the sorting above.
        if (!joined.empty() && cut.first <= joined.back().second)
          joined.back().second = std::max(joined.back().second, cut.second);
        else
          joined.push_back(cut);
      }
      std::vector<QPoint>& polygon = key.KeyPolygon;
      polygon = {{edge, key.XLeft}, {inner, key.XLeft}, {inner, key.XRight}, {edge, key.XRight}};
      // Up the outer edge, from the lower end to the upper one.
      for (auto cut = joined.rbegin(); cut != joined.rend(); ++cut) {
        polygon.push_back({edge, cut->second});
        polygon.push_back({cutDepth, cut->second});
        polygon.push_back({cutDepth, cut->first});
        polygon.push_back({edge, cut->first});
      }
    }
    key.StrikeMarkPoint =
        QPoint(ClampLogical(qint64(LargestCoordinate(key.KeyPolygon, false)) - config.StrikeMarkOffsetY()),
               Middle(key));
  }
}
