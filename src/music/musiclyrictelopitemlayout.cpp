// Placing a caption line: its word pictures, its row and its characters.
#include <algorithm>
#include <limits>

#include "music/musiclyrictelopconfig.h"
#include "music/musiclyrictelopitem.h"

namespace {

// Positions are computed in 64 bits and narrowed only here, so extreme sizes stop at the int
// limits instead of wrapping.
int ClampToInt(qint64 Value) {
  return int(std::clamp<qint64>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void TMusicLyricTelopItem::LayoutAndRender(int AWidth, int AHeight, TMusicLyricTelopConfigStyleList& Styles,
                                           TMusicLyricTelopConfigRowList& Rows) {
  // Remembered for GetRowStyle; the list stays owned by the caller.
  FRows = &Rows;
  for (TMusicLyricTelopGroupItem* group : FGroups) {
    for (TMusicLyricTelopWordItem* word : group->Lyrics()) word->LayoutAndRender(Styles);
    for (TMusicLyricTelopWordItem* word : group->Rubis()) word->LayoutAndRender(Styles);
  }
  // Comes after the words' own rendering because placement reads their widths and heights.
  MakeLayout(AWidth, AHeight, &Rows);
  FMakedBitmap = true;
}

void TMusicLyricTelopItem::MakeLayout(int AWidth, int AHeight, TMusicLyricTelopConfigRowList* Rows) {
  if (!Rows) return;
  const TMusicLyricTelopConfigRow* row = Rows->RowOrFirst(FRowIndex);
  // LayoutWords adds half the area height again, so only half is passed in. With height 1080, row
  // 2 and row height 100, BaseY is 340 and the baseline 340 + 540 = 880.
  LayoutWords(0, ClampToInt(qint64(AHeight / 2) - qint64(FRow) * row->RowHeight()), AWidth, AHeight, 1);
}

void TMusicLyricTelopItem::LayoutWords(int BaseX, int BaseY, int AreaWidth, int AreaHeight, int Align) {
  qint64 total = 0;
  for (const TMusicLyricTelopGroupItem* group : FGroups)
    for (const TMusicLyricTelopWordItem* word : group->Lyrics()) total += word->Width();
  // For an area 1920 wide and characters totalling 300, centred text starts at 960 - 150 = 810.
  qint64 x = qint64(BaseX) + AreaWidth / 2;
  if (Align == 2)
    x -= total;
  else if (Align != 0)
    x -= total / 2;
  const qint64 baseline = qint64(BaseY) + AreaHeight / 2;
  for (TMusicLyricTelopGroupItem* group : FGroups) {
    for (TMusicLyricTelopWordItem* word : group->Lyrics()) {
      word->SetX(ClampToInt(x));
      // Y is the top edge, so characters of different heights all stand on the baseline.
      word->SetY(ClampToInt(baseline - word->Height()));
      x += word->Width();
    }
  }
  // A second pass, since ruby is centred over lyric positions that must already be set.
  for (TMusicLyricTelopGroupItem* group : FGroups) {
    const TMusicLyricTelopWordList& lyrics = group->Lyrics();
    TMusicLyricTelopWordList& rubis = group->Rubis();
    if (lyrics.Count() == 0 || rubis.Count() == 0) continue;
    const qint64 left = lyrics.First()->X();
    const qint64 right = qint64(lyrics.Last()->X()) + lyrics.Last()->Width();
    qint64 rubiWidth = 0;
    for (const TMusicLyricTelopWordItem* rubi : rubis) rubiWidth += rubi->Width();
    // Over characters from 810 to 906, three ruby characters of 48 start at 858 - 72 = 786 and so
    // overhang by 24 on both sides.
    qint64 rx = (left + right) / 2 - rubiWidth / 2;
    // One top edge for the whole ruby, taken from its first character, whose bottom touches the
    // top of the first lyric character.
    const int y = ClampToInt(qint64(lyrics.First()->Y()) - rubis.First()->Height());
    for (TMusicLyricTelopWordItem* rubi : rubis) {
      rubi->SetX(ClampToInt(rx));
      rubi->SetY(y);
      rx += rubi->Width();
    }
  }
}

bool TMusicLyricTelopItem::IsView(double Sec, TMusicLyricTelopConfigRowList* Rows) const {
  if (!Rows) return false;
  // Even this query adds a default setting to an empty list. With the default offsets a line from
  // 10 to 14 shows from 9.0 to 14.2; one without groups counts as 0 to 0.
  const TMusicLyricTelopConfigRow* row = Rows->RowOrFirst(FRowIndex);
  return StartSec() - row->StartOffset() <= Sec && Sec <= EndSec() + row->EndOffset();
}
