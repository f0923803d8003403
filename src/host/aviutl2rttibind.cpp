/*
 * Moves values between the stored properties of a settings object and the items of the focused
 * editor object, by way of working lines "name=value". Loading goes from items to lines to
 * properties, saving from properties to lines to items, and both rebuild the lines from their
 * source first. The names tie the stages together and are compared without regard to case. Real
 * properties use the process's number format, the others the general property text.
 */
#include "host/aviutl2rttibind.h"

#include <QMetaProperty>

#include "host/editorlink.h"
#include "persistence/propertytext.h"

namespace {

bool IsRealProperty(const QMetaProperty& Property) {
  const int id = Property.metaType().id();
  return !Property.isEnumType() && (id == QMetaType::Double || id == QMetaType::Float);
}

// Reals cross in the item texts' number format so that a real item reads the
// property's value back whatever the locale's decimal point is.
QString BoundPropertyText(const QObject& Instance, const QMetaProperty& Property) {
  if (IsRealProperty(Property)) return FormatProcessReal(Property.read(&Instance).toDouble());
  return PropertyValueText(Instance, Property).value_or(QString());
}

void ApplyBoundText(QObject& Instance, const QMetaProperty& Property, const QString& Text) {
  if (IsRealProperty(Property)) {
    // Text that is no number leaves the property as it was.
    if (const std::optional<double> value = ParseProcessReal(Text)) {
      QVariant v(*value);
      // The parsed value is a double; a float property gets it converted to its own type before
      // the write.
      v.convert(Property.metaType());
      Property.write(&Instance, v);
    }
    return;
  }
  ApplyPropertyValueText(Instance, Property, Text);
}

qsizetype IndexOfName(const QStringList& Lines, const QString& Name) {
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    // Only the part before the first "=" is the name, and a line without "=" never matches.
    const qsizetype equals = Lines[i].indexOf(u'=');
    if (equals >= 0 && QStringView(Lines[i]).left(equals).compare(Name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

void SetLineValue(QStringList& Lines, const QString& Name, const QString& Value) {
  // An existing line is overwritten, so two items bound to the same name leave one line, with the
  // value of the item added later.
  const qsizetype index = IndexOfName(Lines, Name);
  if (index >= 0)
    Lines[index] = Name + u'=' + Value;
  else
    Lines.append(Name + u'=' + Value);
}

QString LineValue(const QStringList& Lines, const QString& Name) {
  const qsizetype index = IndexOfName(Lines, Name);
  // The value is everything after the first "=", so "Text=a=b" yields "a=b".
  return index < 0 ? QString() : Lines[index].mid(Lines[index].indexOf(u'=') + 1);
}

}  // namespace

TAviUtl2RTTIBind::TAviUtl2RTTIBind(QObject* Parent) : TRTTIPersistentIni(Parent) {}

TAviUtl2RTTIBind::~TAviUtl2RTTIBind() = default;

TAviUtl2RTTIBindItemFloat* TAviUtl2RTTIBind::AddFloat(const QString& AviName, const QString& BindName,
                                                      double Min, double Max) {
  auto item = std::make_unique<TAviUtl2RTTIBindItemFloat>(FAviEffect, AviName, Min, Max);
  item->SetBindName(BindName);
  FItems.push_back(std::move(item));
  // The pointer stays valid while the vector grows, because every item has its own heap
  // allocation; it ends with the bind.
  return static_cast<TAviUtl2RTTIBindItemFloat*>(FItems.back().get());
}

TAviUtl2RTTIBindItemStr* TAviUtl2RTTIBind::AddStr(const QString& AviName, const QString& BindName) {
  auto item = std::make_unique<TAviUtl2RTTIBindItemStr>(FAviEffect, AviName);
  item->SetBindName(BindName);
  FItems.push_back(std::move(item));
  return static_cast<TAviUtl2RTTIBindItemStr*>(FItems.back().get());
}

bool TAviUtl2RTTIBind::CanBindObject(TEditObjectHandle) { return true; }

void TAviUtl2RTTIBind::ItemsToStrings() {
  FStrings.clear();
  for (const auto& item : FItems) SetLineValue(FStrings, item->BindName(), item->GetValue());
}

void TAviUtl2RTTIBind::StringsToItems() {
  for (const auto& item : FItems) item->SetValue(LineValue(FStrings, item->BindName()));
}

TEditObjectHandle TAviUtl2RTTIBind::BindableObject() {
  TEditObjectHandle object = GetFocusedObject();
  // GetFocusedObject has left its edit section by now, so an override of CanBindObject can open
  // one of its own.
  return object && CanBindObject(object) ? object : nullptr;
}

bool TAviUtl2RTTIBind::LoadFromAviUtl2Object() {
  TEditObjectHandle object = BindableObject();
  if (!object) return false;
  // An item for which the editor gives no value keeps its earlier one, and that value then goes on
  // into the property.
  for (const auto& item : FItems) item->LoadFromObject(object);
  ItemsToStrings();
  StringsToProperties();
  return true;
}

bool TAviUtl2RTTIBind::SaveToAviUtl2Object() {
  TEditObjectHandle object = BindableObject();
  if (!object) return false;
  PropertiesToStrings();
  // The items may change what they are given: a property of 150 bound to a real item with Max 100
  // is written to the editor as 100, while the property keeps 150.
  StringsToItems();
  for (const auto& item : FItems) item->SaveToObject(object);
  return true;
}

void TAviUtl2RTTIBind::StringsToProperties() {
  // metaObject() is virtual, so the properties that a subclass declares are found here too.
  const QList<QMetaProperty> properties = StoredProperties(*metaObject());
  for (const QString& line : FStrings) {
    const qsizetype equals = line.indexOf(u'=');
    const QStringView name = QStringView(line).left(equals);
    for (const QMetaProperty& property : properties)
      if (name.compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0) {
        ApplyBoundText(*this, property, line.mid(equals + 1));
        break;
      }
  }
}

void TAviUtl2RTTIBind::PropertiesToStrings() {
  FStrings.clear();
  // Properties without an item get a line as well; StringsToItems passes over it, since it looks
  // lines up by the items' names.
  for (const QMetaProperty& property : StoredProperties(*metaObject()))
    FStrings.append(QLatin1String(property.name()) + u'=' + BoundPropertyText(*this, property));
}
