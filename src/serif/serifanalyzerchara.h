#pragma once

#include <QString>
#include <optional>

#include "persistence/rttipersistentinilist.h"

// One row of the colour table of voice characters: a character of a
// voice-synthesis program and the light colour (0x00BBGGRR) its lines get.
// Never written to a file.
class TSerifAnalyzerCharaItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  RTTI_FIELD(QString, Name, QString())
  RTTI_FIELD(int, Color, 0xFFFFFF)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // True when the row's name occurs anywhere in S, both without blanks and
  // ideographic blanks and with A-Z folded to lower case ("Zundamon-2"
  // contains "zundamon"). An empty S matches no row.
  bool IsMatch(const QString& S) const;
};

// The colour table, filled with the built-in rows when it is made (108 rows
// in 13 groups, one group per program, in table order). User-interface
// thread only.
class TSerifAnalyzerCharaList : public TRTTIPersistentIniList<TSerifAnalyzerCharaItem> {
 public:
  TSerifAnalyzerCharaList();

  // Index of the first row in table order that IsMatch(Chara), -1 when none.
  int IndexOfChara(const QString& Chara) const;
  // That row's colour; white (0xFFFFFF) when no row matches.
  int GetCharaColor(const QString& Name) const;
  // EListError when Index is out of range.
  TSerifAnalyzerCharaItem* GetCharas(int Index) const { return Items(Index); }
};

// The colour of a "#RRGGBB" text as 0x00BBGGRR; nothing when the text is
// not "#" and six hexadecimal digits.
std::optional<int> ParseHashColor(QStringView Text);
