#pragma once

#include "persistence/rttipersistent.h"

// Talk lip sync of a costume: the mouth follows the voice of the dialogue
// line on editor layer Layer (counted from 0). Mouth0 .. Mouth5 name PSD
// parts by element-part index (0 = none); slots 1 to 5 go from closed to
// open. The property order is the costume file's key order.
class TPSDLipSyncTalkItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
  Q_PROPERTY(int Mouth0 READ Mouth0 WRITE SetMouth0)
  Q_PROPERTY(int Mouth1 READ Mouth1 WRITE SetMouth1)
  Q_PROPERTY(int Mouth2 READ Mouth2 WRITE SetMouth2)
  Q_PROPERTY(int Mouth3 READ Mouth3 WRITE SetMouth3)
  Q_PROPERTY(int Mouth4 READ Mouth4 WRITE SetMouth4)
  Q_PROPERTY(int Mouth5 READ Mouth5 WRITE SetMouth5)
  Q_PROPERTY(double MouthInterval READ MouthInterval WRITE SetMouthInterval)
  Q_PROPERTY(double MouthSpeed READ MouthSpeed WRITE SetMouthSpeed)
  Q_PROPERTY(int MouthOffset READ MouthOffset WRITE SetMouthOffset)
  RTTI_FIELD(int, Layer, 0)
  RTTI_FIELD(int, Mouth0, 0)
  RTTI_FIELD(int, Mouth1, 0)
  RTTI_FIELD(int, Mouth2, 0)
  RTTI_FIELD(int, Mouth3, 0)
  RTTI_FIELD(int, Mouth4, 0)
  RTTI_FIELD(int, Mouth5, 0)
  RTTI_FIELD(double, MouthInterval, 1.0)
  RTTI_FIELD(double, MouthSpeed, 0.5)
  RTTI_FIELD(int, MouthOffset, 0)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // Mouth0 .. Mouth5 by Index; any other index reads 0 and writes nothing.
  int Mouths(int Index) const;
  void SetMouths(int Index, int Value);
};
