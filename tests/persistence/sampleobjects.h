/*
 * Declares small persistent classes whose values the tests fill, store and compare. Each value is
 * stated twice: Q_PROPERTY makes it visible to Qt's meta-object system, and RTTI_FIELD with the
 * same type and name supplies the accessors that the property refers to, so the two lines must be
 * changed together. The inherited constructors take no values; fields start from the macro's third
 * argument.
 */
#pragma once

#include <QDateTime>

#include "persistence/rttipersistent.h"

// Stored classes used by the persistence tests; they also show how a stored
// class of the system declares its values.
class TSampleKinds : public QObject {
  Q_OBJECT
 public:
  enum TCurveShape { cgsLinear, cgsEaseIn, cgsEaseOut };
  // Registers the enum with the meta-object system, so its values can be looked up by name at run
  // time; this needs the enclosing Q_OBJECT class.
  Q_ENUM(TCurveShape)
};

class TSampleBase : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Monitor READ Monitor WRITE SetMonitor)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  RTTI_FIELD(int, Monitor, 0)
  RTTI_FIELD(QString, Caption, QString())
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

class TSampleChild : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  RTTI_FIELD(double, Volume, 1.0)
  RTTI_FIELD(QString, Name, QString())
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

class TSampleSettings : public TSampleBase {
  Q_OBJECT
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(uint Color READ Color WRITE SetColor)
  Q_PROPERTY(double Scale READ Scale WRITE SetScale)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(TSampleKinds::TCurveShape Shape READ Shape WRITE SetShape)
  Q_PROPERTY(QDateTime CreatedAt READ CreatedAt WRITE SetCreatedAt)
  Q_PROPERTY(qint64 Big READ Big WRITE SetBig)
  Q_PROPERTY(TSampleChild* Child READ Child)
  RTTI_FIELD(int, Width, 320)
  RTTI_FIELD(uint, Color, 0x00FFC0C0)
  RTTI_FIELD(double, Scale, 1.5)
  RTTI_FIELD(bool, Visible, true)
  RTTI_FIELD(TSampleKinds::TCurveShape, Shape, TSampleKinds::cgsLinear)
  RTTI_FIELD(QDateTime, CreatedAt, QDateTime())
  RTTI_FIELD(qint64, Big, 7)
 public:
  using TSampleBase::TSampleBase;
  // There is no setter, so the child object itself cannot be exchanged through the property, only
  // its values changed.
  TSampleChild* Child() const { return FChild; }

 private:
  // The initializer runs for whichever inherited constructor is used, so Child() has an object
  // from the start.
  TSampleChild* FChild = new TSampleChild(this);
};

// Same stored shape as TSampleBase, unrelated class: Assign refuses it.
class TSampleOther : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Monitor READ Monitor WRITE SetMonitor)
  RTTI_FIELD(int, Monitor, 0)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// The two-key class of the one-line text example.
class TSampleAB : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int A READ A WRITE SetA)
  Q_PROPERTY(QString B READ B WRITE SetB)
  RTTI_FIELD(int, A, 0)
  RTTI_FIELD(QString, B, QString())
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};
