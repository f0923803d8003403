/*
 * Builds a table from kana and romaji vowels to mouth vowels once, in the constructor, and answers
 * lookups from it. Long-vowel marks stay outside the table, since their vowel depends on what was
 * sung before.
 */
#include "music/songaiueo.h"

namespace {

// Each row: its characters and, position by position, their vowels.
struct TKanaRow {
  const char16_t* Kana;
  // Needs one letter for each character of Kana: the filling loop stops at the end of Kana alone.
  const char* Vowels;
};

// Plain, voiced and small hiragana in syllabary order; the katakana half of
// the table is the same rows shifted by 0x60, followed by ヴ.
constexpr TKanaRow kHiraganaRows[] = {
    {u"あいうえお", "aiueo"},
    {u"かきくけこ", "aiueo"},
    {u"さしすせそ", "aiueo"},
    {u"たちつてと", "aiueo"},
    {u"なにぬねの", "aiueo"},
    {u"はひふへほ", "aiueo"},
    {u"まみむめも", "aiueo"},
    {u"やゆよ", "auo"},
    {u"らりるれろ", "aiueo"},
    {u"わを", "ao"},
    {u"ん", "n"},
    {u"がぎぐげご", "aiueo"},
    {u"ざじずぜぞ", "aiueo"},
    {u"だぢづでど", "aiueo"},
    {u"ばびぶべぼ", "aiueo"},
    {u"ぱぴぷぺぽ", "aiueo"},
    {u"ぁぃぅぇぉ", "aiueo"},
    {u"ゃゅょ", "auo"},
    {u"っ", "n"},
};
constexpr char16_t kKatakanaOffset = u'ア' - u'あ';

const QString kLongVowelMarks[] = {QStringLiteral("ー"), QStringLiteral("－"), QStringLiteral("-"),
                                   QStringLiteral(" ")};

}  // namespace

TSongAIUEO::TSongAIUEO() {
  // FDics keeps the key as written, while FVowels gets it case-folded, so each lookup must fold
  // its text too.
  const auto add = [this](const QString& Key, const QString& Vowel) {
    FDics.append(Key + u'=' + Vowel);
    FVowels.insert(Key.toCaseFolded(), Vowel);
  };
  for (const char* vowel : {"a", "i", "u", "e", "o"})
    add(QString::fromLatin1(vowel), QString::fromLatin1(vowel));
  add(QStringLiteral("wo"), QStringLiteral("o"));
  // The first pass adds the rows as they stand, the second their katakana: か (U+304B) + 0x60 is カ
  // (U+30AB).
  for (const char16_t offset : {char16_t(0), kKatakanaOffset})
    for (const TKanaRow& row : kHiraganaRows)
      for (int i = 0; row.Kana[i]; ++i)
        add(QString(QChar(char16_t(row.Kana[i] + offset))), QString(QChar::fromLatin1(row.Vowels[i])));
  add(QStringLiteral("ヴ"), QStringLiteral("u"));
}

bool TSongAIUEO::IsLongVowel(const QString& Lyric) {
  for (const QString& mark : kLongVowelMarks)
    if (Lyric == mark) return true;
  return false;
}

bool TSongAIUEO::IsVoice(const QString& Lyric) const {
  return IsLongVowel(Lyric) || FVowels.contains(Lyric.toCaseFolded());
}

// A caller must test IsLongVowel first to tell a held vowel from an unknown character, as both
// give "".
QString TSongAIUEO::LyricToAIUEO(const QString& Lyric) const { return FVowels.value(Lyric.toCaseFolded()); }
