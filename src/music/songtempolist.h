#pragma once

#include "music/songlist.h"
#include "persistence/rttipersistent.h"

// A point of the tempo map (Delta >= 0) or a beat (Delta -1, Index counting
// the beats from 0).
class TSongTempoItem : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the song text file's key order.
  Q_PROPERTY(int Delta READ Delta WRITE SetDelta)
  Q_PROPERTY(double Tempo READ Tempo WRITE SetTempo)
  Q_PROPERTY(double Sec READ Sec WRITE SetSec)
  Q_PROPERTY(int Index READ Index WRITE SetIndex)
  RTTI_FIELD(double, Tempo, 0)  // microseconds per quarter note
  RTTI_FIELD(double, Sec, 0)
  RTTI_FIELD(int, Index, 0)

 public:
  explicit TSongTempoItem(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}

  // The tick position. Ticks are 64-bit while reading; the stored Delta is
  // the tick clamped to the 32-bit range, which every real song stays within.
  qint64 Tick() const { return FTick; }
  void SetTick(qint64 Value) { FTick = Value; }
  int Delta() const;
  void SetDelta(const int& Value) { FTick = Value; }

 private:
  qint64 FTick = 0;
};

// The tempo map (or the beat list) in file order. Points are expected in
// ascending ticks, as every reader adds them; ticks are converted to seconds
// by bisection over them.
class TSongTempoList : public TSongList<TSongTempoItem> {
 public:
  // Appends a point. Its Sec continues the point before it; the first
  // point's Sec is its tick at the default 500,000 microseconds per quarter
  // note, so that time never runs backwards.
  TSongTempoItem* AddTempo(qint64 Delta, double Tempo, int Division);
  // Seconds of a tick: from the last point at or before it, else at 500,000
  // microseconds per quarter note from tick 0. 0 when Division is not positive.
  double DeltaToSec(qint64 Delta, int Division) const;
  // The same for ticks that mostly rise, as a track's events do: Point is
  // the point the last call stopped at (-1 at first), searched on from there
  // and left where this tick's point is.
  double DeltaToSec(qint64 Delta, int Division, int& Point) const;
  TSongTempoItem* GetTempos(int Index) const { return Items(Index); }

 private:
  double SecFromPoint(int Point, qint64 Delta, int Division) const;
};
