/*
 * Ties the properties of two costume objects to named items of editor effects. Each constructor
 * first names its effect, then pairs an item's name with a property's name, adding the allowed
 * range for numbers.
 */
#include "chara/psdconfigbase.h"

TPSDConfigBase::TPSDConfigBase(QObject* Parent) : TAviUtl2RTTIBind(Parent) {
  SetAviEffect(QStringLiteral("映像再生"));
  // The order of the bindings is the order the items are read and written in.
  AddFloat(QStringLiteral("X"), QStringLiteral("X"), -5000, 5000);
  // The second text repeats a Q_PROPERTY name of the class, so renaming a property means changing
  // it here as well.
  AddFloat(QStringLiteral("Y"), QStringLiteral("Y"), -5000, 5000);
  AddFloat(QStringLiteral("Z"), QStringLiteral("Z"), -5000, 5000);
  AddFloat(QStringLiteral("中心X"), QStringLiteral("CenterX"), -5000, 5000);
  AddFloat(QStringLiteral("中心Y"), QStringLiteral("CenterY"), -5000, 5000);
  AddFloat(QStringLiteral("中心Z"), QStringLiteral("CenterZ"), -5000, 5000);
  AddFloat(QStringLiteral("X軸回転"), QStringLiteral("RotateX"), -3600, 3600);
  AddFloat(QStringLiteral("Y軸回転"), QStringLiteral("RotateY"), -3600, 3600);
  AddFloat(QStringLiteral("Z軸回転"), QStringLiteral("RotateZ"), -3600, 3600);
  AddFloat(QStringLiteral("拡大率"), QStringLiteral("Scale"), 0, 65535);
  AddFloat(QStringLiteral("縦横比"), QStringLiteral("AspectRatio"), -100, 100);
  AddFloat(QStringLiteral("透明度"), QStringLiteral("Transparent"), 0, 100);
  // PSDFile, Volume, Inversion and the four style properties get no binding here.
  AddStr(QStringLiteral("合成モード"), QStringLiteral("BlendMode"));
}

TCharaPSDDressItem::TCharaPSDDressItem(QObject* Parent) : TAviUtl2RTTIBind(Parent) {
  SetAviEffect(QStringLiteral("服装設定@Plenvik_Script"));
  AddStr(QStringLiteral("服装"), QStringLiteral("LayerStr"));
}
