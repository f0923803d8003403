/*
 * Converts reals to and from the editor's item text and moves the value of one item in or out of
 * an editor object. LoadFromObject and SaveToObject work through the virtual SetValue and
 * GetValue, so the limits of a real item apply to whatever the editor delivers.
 */
#include "host/aviutl2rttibinditem.h"

#include <QLocale>
#include <cmath>

#include "host/editorlink.h"
#include "persistence/propertytext.h"

namespace {

QLocale ProcessLocale() {
  QLocale locale;
  // Without the reject option a locale that groups with "," would read "1,500" as 1500.
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

}  // namespace

QString FormatProcessReal(double Value) {
  QString text = FormatStoredReal(Value);
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) text.replace(u'.', point);
  return text;
}

std::optional<double> ParseProcessReal(const QString& Text) {
  const QString text = Text.trimmed();
  bool ok = false;
  const double value = ProcessLocale().toDouble(text, &ok);
  if (ok) return value;
  // With a decimal comma, "1,5" is read above, while "1.5" fails there and is read here.
  return ParseStoredReal(text);
}

TAviUtl2RTTIBindItem::TAviUtl2RTTIBindItem(const QString& AviEffect, const QString& AviName, QObject* Parent)
    : TRTTIPersistentIni(Parent), FAviEffect(AviEffect), FAviName(AviName) {}

void TAviUtl2RTTIBindItem::LoadFromObject(TEditObjectHandle Object) {
  QString text;
  // An empty text from the editor counts as a value and is set; only a false result skips
  // SetValue.
  if (GetItemValue(Object, FAviEffect, FAviName, text)) SetValue(text);
}

void TAviUtl2RTTIBindItem::SaveToObject(TEditObjectHandle Object) {
  SetItemValue(Object, FAviEffect, FAviName, GetValue());
}

TAviUtl2RTTIBindItemFloat::TAviUtl2RTTIBindItemFloat(const QString& AviEffect, const QString& AviName,
                                                     double AMin, double AMax, QObject* Parent)
    : TAviUtl2RTTIBindItem(AviEffect, AviName, Parent), FValue(AMin), FMin(AMin), FMax(AMax) {}

QString TAviUtl2RTTIBindItemFloat::GetValue() const { return FormatProcessReal(FValue); }

void TAviUtl2RTTIBindItemFloat::SetValue(const QString& Value) {
  const std::optional<double> parsed = ParseProcessReal(Value);
  // With Min 0 and Max 100, "150" gives 100, while "-5" and "inf" both give 0. Were Min above Max,
  // Max would win because it is applied last.
  double value = parsed && std::isfinite(*parsed) ? *parsed : FMin;
  if (value < FMin) value = FMin;
  if (value > FMax) value = FMax;
  FValue = value;
}
