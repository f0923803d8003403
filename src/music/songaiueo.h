#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The vowel dictionary of sung lyrics: for one character of a lyric (a kana
// or a romaji vowel) the mouth vowel it is sung on, "a", "i", "u", "e", "o"
// or "n". Holds only its fixed table; cheap to make for one rebuild.
class TSongAIUEO {
 public:
  TSongAIUEO();

  // True when Lyric is exactly one long-vowel mark: "ー", "－", "-" or a space.
  static bool IsLongVowel(const QString& Lyric);
  // True for a long-vowel mark or a key of the table (letter case ignored).
  bool IsVoice(const QString& Lyric) const;
  // The vowel of the key Lyric, or "" when it is no key (a long-vowel mark included).
  QString LyricToAIUEO(const QString& Lyric) const;

  // The table as "key=vowel" lines, in its fixed order.
  const QStringList& Dics() const { return FDics; }

 private:
  QStringList FDics;
  QHash<QString, QString> FVowels;  // case-folded key -> vowel
};
