/*
 * Lists a QObject's properties and converts their values to and from text a user can edit.
 * LoadFromObject fills two parallel lists; the other methods find a name in one and use the meta
 * property at the same index in the other. ClassifyProperty decides which conversion applies, so a
 * new kind needs a branch there, in GetValue and in SetValue. SetValue returns a message for text
 * it refuses; an empty result means there is nothing to tell the user, not that a value was
 * written.
 */
#include "controls/rttipropertylist.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaEnum>
#include <QObject>
#include <cmath>
#include <limits>

#include "persistence/propertytext.h"

namespace {

bool IsObjectType(const QMetaProperty& Property) {
  return Property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

bool IsSignedInteger(int Id) {
  // Char is left out on purpose of both integer tests: it is edited as a letter, while SChar and
  // UChar are edited as numbers.
  switch (Id) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
      return true;
    default:
      return false;
  }
}

bool IsUnsignedInteger(int Id) {
  switch (Id) {
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// The range a property of integer kind Id can hold.
std::pair<qint64, qint64> Range(int Id) {
  switch (Id) {
    case QMetaType::Short:
      return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case QMetaType::SChar:
      return {-128, 127};
    case QMetaType::UShort:
      return {0, std::numeric_limits<quint16>::max()};
    case QMetaType::UChar:
      return {0, 255};
    case QMetaType::UInt:
    // A long has 32 or 64 bits depending on the platform; the 32-bit range fits both. Signed Long
    // gets the same treatment through the default.
    case QMetaType::ULong:
      return {0, std::numeric_limits<quint32>::max()};
    case QMetaType::LongLong:
      return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    case QMetaType::ULongLong:
      // The pair holds qint64, so the upper limit is that of the signed type.
      return {0, std::numeric_limits<qint64>::max()};
    default:
      return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
  }
}

// The user's number format without group separators, which must neither be
// shown nor taken when typed.
QLocale NumberLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

// Date-times travel as their day count from 30 December 1899, with the time
// of day as the fraction.
const QDateTime& DayZero() {
  static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
  return zero;
}

// Noon on 31 December 1899 is 129600000 ms after day zero and gives 1.5; earlier moments than day
// zero give negative counts.
double DayCount(const QDateTime& Value) { return double(DayZero().msecsTo(Value)) / 86400000.0; }

}  // namespace

TRTTIPropertyType ClassifyProperty(const QMetaProperty& Property) {
  const int id = Property.metaType().id();
  // Flags come first because Qt reports them as enum types too. Enums come before the id tests
  // because their type ids are not among the built-in ones listed below.
  if (Property.isFlagType()) return TRTTIPropertyType::rtUnsupported;
  if (Property.isEnumType()) return TRTTIPropertyType::rtNormal;
  if (id == QMetaType::Bool) return TRTTIPropertyType::rtBoolean;
  if (IsObjectType(Property)) return TRTTIPropertyType::rtClass;
  if (IsSignedInteger(id) || IsUnsignedInteger(id)) return TRTTIPropertyType::rtNormal;
  switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QChar:
    case QMetaType::Char:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
      return TRTTIPropertyType::rtNormal;
    default:
      return TRTTIPropertyType::rtUnsupported;
  }
}

void TRTTIPropertyList::LoadFromObject(QObject* AObject) {
  FObject = AObject;
  FList.clear();
  FProperties.clear();
  if (!AObject) return;
  // Walks from the object's own class up to, but not including, QObject, so objectName is left out
  // and derived properties come first. A TRTTIFormBounds lists WindowState, Width, Height, then
  // Monitor, Left, Top.
  for (const QMetaObject* meta = AObject->metaObject(); meta && meta != &QObject::staticMetaObject;
       meta = meta->superClass()) {
    // The offset skips inherited properties, which the walk reaches in their own class; otherwise
    // they would be listed repeatedly.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      // Both lists must grow together, since an index from IndexOf is used in both.
      FProperties.append(property);
      FList.append(
          {QString::fromLatin1(property.name()), property.metaType().id(), ClassifyProperty(property)});
    }
  }
}

int TRTTIPropertyList::IndexOf(const QString& PropName) const {
  for (int i = 0; i < FList.size(); ++i)
    if (FList[i].Name.compare(PropName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TRTTIPropertyList::GetValue(const QString& PropName) const {
  const int index = IndexOf(PropName);
  // An unknown name gives the same empty text as an empty string property.
  if (index < 0 || !FObject) return QString();
  const QMetaProperty& property = FProperties[index];
  const QVariant value = property.read(FObject);
  const int id = property.metaType().id();
  switch (FList[index].TypeBool) {
    case TRTTIPropertyType::rtBoolean:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TRTTIPropertyType::rtClass: {
      const QObject* object = value.value<QObject*>();
      // Names the class of the object actually held, which may derive from the declared one.
      return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
    }
    case TRTTIPropertyType::rtUnsupported:
      return QString();
    case TRTTIPropertyType::rtNormal:
      break;
  }
  if (property.isEnumType()) {
    const int ordinal = value.toInt();
    const char* key = property.enumerator().valueToKey(ordinal);
    // A value without a key is shown as its number, which SetValue accepts back.
    return key ? QString::fromLatin1(key) : QString::number(ordinal);
  }
  if (IsSignedInteger(id)) return QString::number(value.toLongLong());
  if (IsUnsignedInteger(id)) return QString::number(value.toULongLong());
  switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
      // The shortest digits that read back as the same double, so 0.1 is not shown with a tail of
      // rounding digits.
      return NumberLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
      return NumberLocale().toString(DayCount(value.toDateTime()), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Char:
      return QString(QChar::fromLatin1(value.value<char>()));
    case QMetaType::QByteArray:
      return QString::fromUtf8(value.toByteArray());
    default:
      return value.toString();
  }
}

std::optional<int> TRTTIPropertyList::EnumValue(const QString& PropName) const {
  const int index = IndexOf(PropName);
  // No value, rather than 0, because 0 can be a real enum value.
  if (index < 0 || !FObject || !FProperties[index].isEnumType()) return std::nullopt;
  return FProperties[index].read(FObject).toInt();
}

QString TRTTIPropertyList::SetValue(const QString& PropName, const QString& Value) {
  const int index = IndexOf(PropName);
  if (index < 0 || !FObject) return QString();
  const QMetaProperty& property = FProperties[index];
  // A read-only property stays as it is, without a message.
  if (!property.isWritable()) return QString();
  const int id = property.metaType().id();
  switch (FList[index].TypeBool) {
    case TRTTIPropertyType::rtBoolean: {
      // Takes the two words in any letter case, then any integer, where nonzero means true: 2
      // writes true.
      const QString text = Value.trimmed();
      if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        property.write(FObject, true);
      else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        property.write(FObject, false);
      else if (const auto number = ParseStoredInteger(text))
        property.write(FObject, *number != 0);
      else
        return QStringLiteral("True か False を入力してください。");
      return QString();
    }
    case TRTTIPropertyType::rtClass:
    case TRTTIPropertyType::rtUnsupported:
      return QString();
    case TRTTIPropertyType::rtNormal:
      break;
  }
  if (property.isEnumType()) {
    const QMetaEnum meta = property.enumerator();
    const QString text = Value.trimmed();
    // Key names are tried before numbers. A number needs no matching key but must fit an int,
    // which is checked before the cast.
    for (int k = 0; k < meta.keyCount(); ++k)
      if (text.compare(QLatin1String(meta.key(k)), Qt::CaseInsensitive) == 0) {
        property.write(FObject, meta.value(k));
        return QString();
      }
    if (const auto number = ParseStoredInteger(text))
      if (*number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max()) {
        property.write(FObject, int(*number));
        return QString();
      }
    return QStringLiteral("一覧から選んでください。");
  }
  if (IsSignedInteger(id) || IsUnsignedInteger(id)) {
    const auto number = ParseStoredInteger(Value);
    const auto [low, high] = Range(id);
    if (!number) return QStringLiteral("整数を入力してください。");
    // Checked before the conversion below, which could not hold the value otherwise: 300 for a
    // UChar is refused with the limits 0 and 255.
    if (*number < low || *number > high)
      return QStringLiteral("%1 から %2 までの整数を入力してください。").arg(low).arg(high);
    QVariant v(*number);
    // The parsed number is converted to the property's exact type before it is written.
    v.convert(property.metaType());
    property.write(FObject, v);
    return QString();
  }
  switch (id) {
    case QMetaType::Double:
    case QMetaType::Float: {
      bool ok = false;
      const double number = NumberLocale().toDouble(Value.trimmed(), &ok);
      // Infinity and NaN are refused even where the locale can read them.
      if (!ok || !std::isfinite(number)) return QStringLiteral("数値を入力してください。");
      QVariant v(number);
      v.convert(property.metaType());
      property.write(FObject, v);
      return QString();
    }
    case QMetaType::QDateTime: {
      bool ok = false;
      const double days = NumberLocale().toDouble(Value.trimmed(), &ok);
      // Three million days are about 8200 years either way. The bound keeps the product below at
      // 2.6e14 milliseconds, well inside qint64.
      if (!ok || !std::isfinite(days) || std::abs(days) >= 3.0e6)
        return QStringLiteral("日付を日数（数値）で入力してください。");
      // The inverse of DayCount: 1.5 becomes 129600000 ms, noon on 31 December 1899. Rounding
      // instead of truncating absorbs the inexact fraction, which could otherwise lose a
      // millisecond.
      property.write(FObject, DayZero().addMSecs(qint64(std::llround(days * 86400000.0))));
      return QString();
    }
    case QMetaType::QChar:
      // front() needs a character to return; characters after the first are ignored.
      if (Value.isEmpty()) return QStringLiteral("文字を 1 つ入力してください。");
      property.write(FObject, Value.front());
      return QString();
    case QMetaType::Char:
      if (Value.isEmpty()) return QStringLiteral("文字を 1 つ入力してください。");
      // fromValue keeps the type char, so the variant matches the property.
      property.write(FObject, QVariant::fromValue(Value.front().toLatin1()));
      return QString();
    case QMetaType::QByteArray:
      // UTF-8, as GetValue reads it.
      property.write(FObject, Value.toUtf8());
      return QString();
    default:
      // Only QString gets here, given the kinds ClassifyProperty lets through. The text is stored
      // untrimmed because its spaces may matter.
      property.write(FObject, Value);
      return QString();
  }
}
