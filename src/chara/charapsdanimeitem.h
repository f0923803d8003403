#pragma once

#include <QList>
#include <QString>

#include "persistence/listboxrttiitem.h"

// How a part animation runs through its patterns. Stored as its number
// (StyleInt): never reorder.
enum class TCharaPSDAnimeStyle { asNil = 0, asLoop = 1, asPingPong = 2, asRandom = 3 };

// One part animation of a costume: a sequence of PSD parts, by element-part
// index, shown one after another. The property order is the file's key order.
class TCharaPSDAnimeItem : public TListBoxRTTIItem {
  Q_OBJECT
  Q_PROPERTY(int StyleInt READ StyleInt WRITE SetStyleInt)
  Q_PROPERTY(QString StyleStr READ StyleStr)
  Q_PROPERTY(double Interval READ Interval WRITE SetInterval)
  Q_PROPERTY(double Speed READ Speed WRITE SetSpeed)
  Q_PROPERTY(int Offset READ Offset WRITE SetOffset)
  Q_PROPERTY(QString PatternStr READ PatternStr WRITE SetPatternStr)
  RTTI_FIELD(double, Interval, 4.0)
  RTTI_FIELD(double, Speed, 0.5)
  RTTI_FIELD(int, Offset, 0)

 public:
  using TListBoxRTTIItem::TListBoxRTTIItem;

  // Element-part indexes are positions in a PSD's layer tree, whose layer
  // count is a 16-bit number: anything above is no part.
  static constexpr int MaxPatternIndex = 65535;

  TCharaPSDAnimeStyle Style() const { return TCharaPSDAnimeStyle(FStyle); }
  void SetStyle(TCharaPSDAnimeStyle Value) { FStyle = int(Value); }
  // The style as its number, taken as it is (StyleStr is empty outside 0..3).
  int StyleInt() const { return FStyle; }
  void SetStyleInt(int Value) { FStyle = Value; }
  // "なし", "ループ", "ピンポン", "ランダム" for 0..3, empty otherwise.
  QString StyleStr() const;

  QList<int>& Patterns() { return FPatterns; }
  const QList<int>& Patterns() const { return FPatterns; }
  // The patterns joined with "," ("3,5,7"); empty for none.
  QString PatternStr() const;
  // Replaces the patterns by the pieces of Value between commas that, once
  // trimmed, are integers from 1 to MaxPatternIndex; other pieces are dropped.
  void SetPatternStr(const QString& Value);

 private:
  int FStyle = int(TCharaPSDAnimeStyle::asPingPong);
  QList<int> FPatterns;
};

// The part animations of a costume. Its section text (brackets "<" ">") is
// the "Anime" section of the costume file.
class TCharaPSDAnimeList : public TListBoxRTTIList<TCharaPSDAnimeItem> {
 public:
  using TRTTISectionPersistentList<TCharaPSDAnimeItem>::SaveToStrings;
  using TRTTISectionPersistentList<TCharaPSDAnimeItem>::LoadFromStrings;

  TCharaPSDAnimeItem* GetAnimes(int Index) const { return Items(Index); }
  // First item whose Caption equals the text exactly, -1 when none.
  int IndexOfCaption(const QString& Caption) const;
  // Appends the items as sections "<0>", "<1>", … to ts.
  void SaveToStrings(QStringList& ts) const { SaveToStrings(ts, QStringLiteral("<"), QStringLiteral(">")); }
  // Appends one item per section "<0>", "<1>", … up to the first gap.
  void LoadFromStrings(const QStringList& ts) {
    LoadFromStrings(ts, QStringLiteral("<"), QStringLiteral(">"));
  }
};
