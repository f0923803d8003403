#pragma once

#include "persistence/rttipersistent.h"

// Eye blink of a costume. Eye0 .. Eye5 name PSD parts by their element-part
// index (0 = none); the pages use slots 1 to 5 for the eye from closed to
// open. The property order is the costume file's key order.
class TPSDEyeSyncBlinkItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int EyeMode READ EyeMode WRITE SetEyeMode)
  Q_PROPERTY(int EyeParts READ EyeParts WRITE SetEyeParts)
  Q_PROPERTY(int Eye0 READ Eye0 WRITE SetEye0)
  Q_PROPERTY(int Eye1 READ Eye1 WRITE SetEye1)
  Q_PROPERTY(int Eye2 READ Eye2 WRITE SetEye2)
  Q_PROPERTY(int Eye3 READ Eye3 WRITE SetEye3)
  Q_PROPERTY(int Eye4 READ Eye4 WRITE SetEye4)
  Q_PROPERTY(int Eye5 READ Eye5 WRITE SetEye5)
  Q_PROPERTY(double EyeInterval READ EyeInterval WRITE SetEyeInterval)
  Q_PROPERTY(double EyeSpeed READ EyeSpeed WRITE SetEyeSpeed)
  Q_PROPERTY(int EyeOffset READ EyeOffset WRITE SetEyeOffset)
  // Stored only; nothing reads them.
  RTTI_FIELD(int, EyeMode, 0)
  RTTI_FIELD(int, EyeParts, 0)
  RTTI_FIELD(int, Eye0, 0)
  RTTI_FIELD(int, Eye1, 0)
  RTTI_FIELD(int, Eye2, 0)
  RTTI_FIELD(int, Eye3, 0)
  RTTI_FIELD(int, Eye4, 0)
  RTTI_FIELD(int, Eye5, 0)
  // Seconds between blinks.
  RTTI_FIELD(double, EyeInterval, 4.0)
  RTTI_FIELD(double, EyeSpeed, 0.25)
  RTTI_FIELD(int, EyeOffset, 0)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // Eye0 .. Eye5 by Index; any other index reads 0 and writes nothing.
  int Eyes(int Index) const;
  void SetEyes(int Index, int Value);
};
