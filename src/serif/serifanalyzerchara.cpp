/*
 * Gives a speaker name its light line colour. A constant table of names and "#RRGGBB" texts is
 * checked at compile time, then turned into list items when a TSerifAnalyzerCharaList is
 * constructed, with ParseHashColor converting each text to the integer form. Lookups fold the
 * speaker's name and walk the items from the first; the colour query is the index query plus a
 * white fallback. Each list holds its own items, so the table itself never changes.
 */
#include "serif/serifanalyzerchara.h"

#include <array>

#include "serif/seriftext.h"

namespace {

// The UTF-16 literals let the whole table be constexpr; a QString is made from each only when a
// list is constructed.
struct TColorRow {
  const char16_t* Name;
  const char16_t* Color;  // "#RRGGBB"
};

// Characters of voice-synthesis programs, one group per program, each with
// a light colour so that black text stays readable on it. Matching takes
// the first row whose name a speaker contains, so the order counts: keep a
// name that contains another row's name before that row.
constexpr TColorRow kColorRows[] = {
    // group 1
    {u"四国めたん", u"#D8C7FF"},
    {u"ずんだもん", u"#B8FFB9"},
    {u"春日部つむぎ", u"#FFA8C0"},
    {u"雨晴はう", u"#BFE3FF"},
    {u"波音リツ", u"#F4FFB0"},
    {u"玄野武宏", u"#F7C7FF"},
    {u"白上虎太郎", u"#B8FFDF"},
    {u"青山龍星", u"#FFBFA8"},
    {u"冥鳴ひまり", u"#BFC1FF"},
    {u"九州そら", u"#C9FFB0"},
    {u"もち子さん", u"#FFC7E9"},
    {u"剣崎雌雄", u"#B8F8FF"},
    // group 2
    {u"WhiteCUL", u"#FFEEA8"},
    {u"後鬼", u"#E0BFFF"},
    {u"No.7", u"#B0FFC2"},
    {u"ちび式じい", u"#FFC7CB"},
    {u"櫻歌ミコ", u"#B8D1FF"},
    {u"小夜", u"#E1FFA8"},
    {u"ナースロボ_タイプT", u"#FFBFFB"},
    {u"紅桜", u"#B0FFEC"},
    {u"雀松朱司", u"#FFE1C7"},
    {u"麒ヶ島宗麟", u"#C7BAFF"},
    {u"春歌ナナ", u"#B2FFA8"},
    {u"猫使アル", u"#FFBFD9"},
    // group 3
    {u"猫使ビィ", u"#B0E7FF"},
    {u"中国うさぎ", u"#FEFFC7"},
    {u"栗田まろん", u"#EBB8FF"},
    {u"あいえるたん", u"#A8FFCE"},
    {u"満別花丸", u"#FFC8BF"},
    {u"琴詠ニア", u"#B8C3FF"},
    {u"Voidoll", u"#E0FFC7"},
    {u"ぞん子", u"#FFB8EC"},
    {u"中部つるぎ", u"#A8FFFC"},
    {u"離途", u"#FFEBBF"},
    // group 4
    {u"結月ゆかり", u"#D2B5FF"},
    {u"紲星あかり", u"#C7FFCC"},
    {u"琴葉茜", u"#FFB8C6"},
    {u"琴葉葵", u"#A8D3FF"},
    {u"東北きりたん", u"#F1FFBF"},
    {u"東北ずん子", u"#F9B0FF"},
    {u"東北イタコ", u"#C7FFEB"},
    {u"弦巻マキ", u"#FFD0B8"},
    {u"民安ともえ", u"#C0BDFF"},
    {u"京町セイカ", u"#CEFFBF"},
    {u"桜乃そら", u"#FFB0DA"},
    {u"水奈瀬コウ", u"#C7F5FF"},
    {u"月読アイ", u"#FFF7B8"},
    {u"月読ショウタ", u"#DEADFF"},
    // group 5
    {u"さとうささら", u"#BFFFD3"},
    {u"すずきつづみ", u"#FFB1B0"},
    {u"タカハシ", u"#C7D7FF"},
    {u"小春六花", u"#E1FFB8"},
    {u"夏色花梨", u"#FFA8F3"},
    {u"花隈千冬", u"#BFFFF5"},
    // group 6
    {u"双葉湊音", u"#FFDCB0"},
    {u"鳴花ヒメ", u"#D5C7FF"},
    {u"鳴花ミコト", u"#BAFFB8"},
    {u"羽累", u"#FFA8C4"},
    {u"星界", u"#BFE7FF"},
    {u"可不", u"#F8FFB0"},
    // group 7
    {u"伊織弓鶴", u"#F4C7FF"},
    {u"氷山キヨテル", u"#B8FFDC"},
    {u"音街ウナ", u"#FFBBA8"},
    {u"吉田くん", u"#BFC4FF"},
    {u"ついなちゃん", u"#CDFFB0"},
    {u"フリモメン", u"#FFC7EC"},
    // group 8
    {u"つくよみちゃん", u"#B8FBFF"},
    {u"MANA", u"#FFEAA8"},
    {u"おふとんP", u"#DDBFFF"},
    {u"ディアちゃん", u"#B0FFBE"},
    {u"アルマちゃん", u"#FFC7CD"},
    {u"KANA", u"#B8D5FF"},
    {u"金苗", u"#E5FFA8"},
    // group 9
    {u"リリンちゃん", u"#FFBFFF"},
    {u"朱花", u"#B0FFE8"},
    {u"黄琴まひろ", u"#FFDFC7"},
    {u"小春音アミ", u"#C3BAFF"},
    {u"天使ルシア", u"#B6FFA8"},
    {u"白木りん", u"#FFBFDC"},
    {u"鈴鳴すず", u"#B0EBFF"},
    // group 10
    {u"知声", u"#FFFDC7"},
    {u"足立レイ", u"#E8B8FF"},
    {u"夏目悠李", u"#A8FFC9"},
    {u"闇音レンリ", u"#FFC5BF"},
    {u"花丸はな", u"#B2C2FF"},
    {u"月乃ミナ", u"#E3FFC7"},
    {u"九十九アリス", u"#FFB8F0"},
    {u"宮舞モカ", u"#A8FFF8"},
    // group 11
    {u"初音ミク", u"#FFE7BF"},
    {u"鏡音リン", u"#CEB5FF"},
    {u"鏡音レン", u"#C7FFCA"},
    {u"巡音ルカ", u"#FFB8C9"},
    {u"KAITO", u"#A8D7FF"},
    {u"MEIKO", u"#F4FFBF"},
    {u"重音テト", u"#F5B0FF"},
    {u"歌愛ユキ", u"#C7FFE8"},
    // group 12
    {u"紡乃世詞音", u"#FFCDB8"},
    {u"咲音マイ", u"#BDBDFF"},
    {u"雪歌ユフ", u"#D2FFBF"},
    {u"桃音モモ", u"#FFB0DE"},
    {u"波音ルナ", u"#C7F8FF"},
    {u"健音テイ", u"#FFF3B8"},
    // group 13
    {u"ナレーター", u"#DBB0FF"},
    {u"男性1", u"#BFFFCF"},
    {u"女性1", u"#FFB0B3"},
    {u"男性2", u"#C7D9FF"},
    {u"女性2", u"#E4FFB8"},
    {u"子供", u"#FFA8F8"},
};
// Read only by the checks below. Adding a row means raising its group's size here and the 108
// below, or the build stops.
constexpr std::array<int, 13> kGroupSizes = {12, 12, 10, 14, 6, 6, 6, 7, 7, 8, 8, 6, 6};
static_assert(std::size(kColorRows) == 108);
// Sums the sizes at compile time: 12 + 12 + 10 + 14 + 6 + 6 + 6 + 7 + 7 + 8 + 8 + 6 + 6 = 108.
static_assert([] {
  int rows = 0;
  for (int size : kGroupSizes) rows += size;
  return rows;
}() == int(std::size(kColorRows)));

// Accepts ASCII digits only; a full-width digit gives -1, which makes ParseHashColor reject the
// text.
int HexDigit(QChar C) {
  if (C >= u'0' && C <= u'9') return C.unicode() - u'0';
  if (C >= u'a' && C <= u'f') return C.unicode() - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

std::optional<int> ParseHashColor(QStringView Text) {
  // The length is tested first, so the indexes 0 to 6 used from here on are all inside Text.
  if (Text.size() != 7 || Text[0] != u'#') return std::nullopt;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    // The digit pairs sit at 1-2, 3-4 and 5-6, for red, green and blue.
    const int high = HexDigit(Text[1 + 2 * i]), low = HexDigit(Text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = high * 16 + low;
  }
  // Red in the low byte: R + G × 256 + B × 65536.
  return channels[0] + channels[1] * 256 + channels[2] * 65536;
}

// The speaker must contain the row's name, not the reverse: "KAITO 2" folds to "kaito2" and
// matches the row "KAITO", while "KAI" does not. The empty test matters for a row without a name,
// because an empty string contains the empty string.
bool TSerifAnalyzerCharaItem::IsMatch(const QString& S) const {
  const QString speaker = FoldSpeakerName(S);
  return !speaker.isEmpty() && speaker.contains(FoldSpeakerName(Name()));
}

TSerifAnalyzerCharaList::TSerifAnalyzerCharaList() {
  // Items are added in table order, so a list index equals the table row and the first-match rule
  // carries over.
  for (const TColorRow& row : kColorRows) {
    TSerifAnalyzerCharaItem* item = AddNew();
    item->SetName(QString::fromUtf16(row.Name));
    // "#D8C7FF" becomes 0xFFC7D8, red ending up in the low byte. A text that does not parse gives
    // white, the same colour an unmatched speaker gets.
    item->SetColor(ParseHashColor(QString::fromUtf16(row.Color)).value_or(0xFFFFFF));
  }
}

// Same test as IsMatch, but the speaker is folded once instead of once per row. "ずんだもん 2" fails on
// row 0 and returns 1.
int TSerifAnalyzerCharaList::IndexOfChara(const QString& Chara) const {
  const QString speaker = FoldSpeakerName(Chara);
  if (speaker.isEmpty()) return -1;
  for (int i = 0; i < Count(); ++i)
    if (speaker.contains(FoldSpeakerName(GetCharas(i)->Name()))) return i;
  return -1;
}

int TSerifAnalyzerCharaList::GetCharaColor(const QString& Name) const {
  const int index = IndexOfChara(Name);
  // The test for -1 must come first, since GetCharas raises EListError for an index out of range.
  return index < 0 ? 0xFFFFFF : GetCharas(index)->Color();
}
