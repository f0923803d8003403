#pragma once

#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QString>
#include <optional>

class QObject;

// How the property grid treats a property.
enum class TRTTIPropertyType { rtNormal, rtBoolean, rtClass, rtUnsupported };

struct TRTTIPropertyItem {
  QString Name;
  int TypeKind = 0;  // the QMetaType id
  TRTTIPropertyType TypeBool = TRTTIPropertyType::rtUnsupported;
};

// An object's properties as the property grid reads and writes them: all of
// them as text, numbers in the user's locale (no group separators), truth
// values as "True" / "False", enumerations by name. Text that does not fit a
// property leaves it as it was. The object is not owned.
class TRTTIPropertyList {
 public:
  // Takes the object's properties, its own class's first, then its parents'
  // (QObject's own left out); null empties the list.
  void LoadFromObject(QObject* AObject);
  QObject* Object() const { return FObject; }
  int Count() const { return int(FList.size()); }
  TRTTIPropertyItem Infos(int Index) const { return FList.value(Index); }
  // Index of a property by name, ignoring letter case; -1 when none.
  int IndexOf(const QString& PropName) const;

  // Empty for an unknown name, an unsupported kind or a vanished object.
  QString GetValue(const QString& PropName) const;
  // Writes Value; text the property cannot take leaves it as it was and
  // gives the reason, in words the user can act on (empty when written or
  // when there is nothing to write to).
  QString SetValue(const QString& PropName, const QString& Value);
  // The value of an enumeration property as its number (which SetValue
  // takes too); none for any other property.
  std::optional<int> EnumValue(const QString& PropName) const;

 private:
  QPointer<QObject> FObject;
  QList<TRTTIPropertyItem> FList;
  QList<QMetaProperty> FProperties;
};

// The classification of one property.
TRTTIPropertyType ClassifyProperty(const QMetaProperty& Property);
