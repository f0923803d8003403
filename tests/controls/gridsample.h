/*
 * Sample settings classes for property grid tests, with one property for each kind of value: bool,
 * double, integers, enum, flags, string and a nested object. RTTI_FIELD names each value's type
 * and default, and Q_PROPERTY makes it reachable by name at run time.
 */
#pragma once

#include "persistence/rttipersistent.h"

// A settings object of the kind the tools show in the property grid.
class TGridKinds : public QObject {
  Q_OBJECT
 public:
  // Q_ENUM and Q_FLAG need Q_OBJECT in this class; they make key names such as alCenter available
  // at run time.
  enum TAlign { alLeft, alCenter, alRight };
  Q_ENUM(TAlign)
  enum TStyle { fsBold = 1, fsItalic = 2 };
  // The styles are single bits, so bold and italic together are 1 | 2 = 3.
  Q_DECLARE_FLAGS(TStyles, TStyle)
  Q_FLAG(TStyles)
};

class TGridChild : public TRTTIPersistentIni {
  Q_OBJECT
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

class TGridSettings : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(double Scale READ Scale WRITE SetScale)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(TGridKinds::TAlign Align READ Align WRITE SetAlign)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(TGridKinds::TStyles Styles READ Styles WRITE SetStyles)
  Q_PROPERTY(ushort Small READ Small WRITE SetSmall)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(TGridChild* Child READ Child)
  RTTI_FIELD(bool, Visible, true)
  RTTI_FIELD(double, Scale, 0.5)
  RTTI_FIELD(int, Width, 320)
  RTTI_FIELD(TGridKinds::TAlign, Align, TGridKinds::alCenter)
  RTTI_FIELD(QString, Caption, QStringLiteral("台詞"))
  RTTI_FIELD(TGridKinds::TStyles, Styles, TGridKinds::fsBold)
  RTTI_FIELD(ushort, Small, 7)
  RTTI_FIELD(int, Color, 0x0000FF)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
  TGridChild* Child() const { return FChild; }

 private:
  // Created with every settings object. The Child property has no WRITE, so the object cannot be
  // replaced through it.
  TGridChild* FChild = new TGridChild(this);
};
