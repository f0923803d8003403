/*
 * Gives the binding tests a concrete class that links its properties to editor items. The property
 * and field macros hold the values, and the constructor registers which item belongs to which
 * property and within what limits. Loading and saving come from the base class, which finds the
 * properties through these names and goes through the items in the order they were added.
 */
#pragma once

#include "host/aviutl2rttibind.h"

// Placement settings of a character object as a tool would bind them: a
// dozen items over two effects, plus two properties the editor knows nothing of.
class TSampleBind : public TAviUtl2RTTIBind {
  Q_OBJECT
  Q_PROPERTY(double X READ X WRITE SetX)
  Q_PROPERTY(double Y READ Y WRITE SetY)
  Q_PROPERTY(double Z READ Z WRITE SetZ)
  Q_PROPERTY(double Zoom READ Zoom WRITE SetZoom)
  Q_PROPERTY(double Alpha READ Alpha WRITE SetAlpha)
  Q_PROPERTY(double Rotation READ Rotation WRITE SetRotation)
  Q_PROPERTY(double Aspect READ Aspect WRITE SetAspect)
  Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
  Q_PROPERTY(QString Blend READ Blend WRITE SetBlend)
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  Q_PROPERTY(QString Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(double Scale READ Scale WRITE SetScale)
  Q_PROPERTY(QString Memo READ Memo WRITE SetMemo)
  Q_PROPERTY(int Count READ Count WRITE SetCount)
  RTTI_FIELD(double, X, 0)
  RTTI_FIELD(double, Y, 0)
  RTTI_FIELD(double, Z, 0)
  RTTI_FIELD(double, Zoom, 100)
  RTTI_FIELD(double, Alpha, 0)
  RTTI_FIELD(double, Rotation, 0)
  RTTI_FIELD(double, Aspect, 0)
  RTTI_FIELD(int, Layer, 1)
  RTTI_FIELD(QString, Blend, QString())
  RTTI_FIELD(QString, FileName, QString())
  RTTI_FIELD(QString, Visible, QString())
  RTTI_FIELD(double, Scale, 1)
  RTTI_FIELD(QString, Memo, QStringLiteral("memo"))
  RTTI_FIELD(int, Count, 7)
 public:
  TSampleBind() {
    // Applies to the items added after it, until the next SetAviEffect call. Moving an Add line
    // across such a call would bind it to another effect.
    SetAviEffect(QStringLiteral("標準描画"));
    AddFloat(QStringLiteral("X"), QStringLiteral("X"), -10000, 10000);
    AddFloat(QStringLiteral("Y"), QStringLiteral("Y"), -10000, 10000);
    AddFloat(QStringLiteral("Z"), QStringLiteral("Z"), -10000, 10000);
    // The editor's item name comes first, then the property name, then minimum and maximum. Fields
    // are not limited themselves: Zoom may hold 250 while its item receives 100.
    AddFloat(QStringLiteral("拡大率"), QStringLiteral("Zoom"), 0, 100);
    AddFloat(QStringLiteral("透明度"), QStringLiteral("Alpha"), 0, 100);
    AddFloat(QStringLiteral("Z軸回転"), QStringLiteral("Rotation"), -3600, 3600);
    AddFloat(QStringLiteral("縦横比"), QStringLiteral("Aspect"), -100, 100);
    // Text items take no limits and pass through unchanged.
    AddStr(QStringLiteral("合成モード"), QStringLiteral("Blend"));
    SetAviEffect(QStringLiteral("Ovelund PSD View"));
    // An int property bound through a float item; the item text 3 loads as the integer 3.
    AddFloat(QStringLiteral("レイヤー"), QStringLiteral("Layer"), 1, 100);
    AddStr(QStringLiteral("ファイル"), QStringLiteral("FileName"));
    AddStr(QStringLiteral("表示"), QStringLiteral("Visible"));
    // The minimum is above zero, so a text that cannot be read as a number loads as 0.01, not 0.
    AddFloat(QStringLiteral("倍率"), QStringLiteral("Scale"), 0.01, 10);
  }
};
