#pragma once

#include "persistence/rttipersistent.h"

// Song lip sync of a costume: the mouth at rest (MouthNon) and for the vowels
// あ い う え お and ん, as PSD parts by element-part index (0 = none). The
// property order is the costume file's key order.
class TPSDLipSyncSongItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
  Q_PROPERTY(int MouthNon READ MouthNon WRITE SetMouthNon)
  Q_PROPERTY(int MouthA READ MouthA WRITE SetMouthA)
  Q_PROPERTY(int MouthI READ MouthI WRITE SetMouthI)
  Q_PROPERTY(int MouthU READ MouthU WRITE SetMouthU)
  Q_PROPERTY(int MouthE READ MouthE WRITE SetMouthE)
  Q_PROPERTY(int MouthO READ MouthO WRITE SetMouthO)
  Q_PROPERTY(int MouthN READ MouthN WRITE SetMouthN)
  Q_PROPERTY(double MouthInterval READ MouthInterval WRITE SetMouthInterval)
  Q_PROPERTY(double MouthSpeed READ MouthSpeed WRITE SetMouthSpeed)
  Q_PROPERTY(int MouthOffset READ MouthOffset WRITE SetMouthOffset)
  RTTI_FIELD(int, Layer, 0)
  RTTI_FIELD(int, MouthNon, 0)
  RTTI_FIELD(int, MouthA, 0)
  RTTI_FIELD(int, MouthI, 0)
  RTTI_FIELD(int, MouthU, 0)
  RTTI_FIELD(int, MouthE, 0)
  RTTI_FIELD(int, MouthO, 0)
  RTTI_FIELD(int, MouthN, 0)
  RTTI_FIELD(double, MouthInterval, 1.0)
  RTTI_FIELD(double, MouthSpeed, 0.5)
  RTTI_FIELD(int, MouthOffset, 0)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // 0 MouthNon, 1 MouthA, 2 MouthI, 3 MouthU, 4 MouthE, 5 MouthO, 6 MouthN;
  // any other index reads 0 and writes nothing.
  int Mouths(int Index) const;
  void SetMouths(int Index, int Value);
};
