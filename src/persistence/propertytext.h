#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <optional>

class QObject;

// The property text of stored objects: one line "Key=Value" per stored
// property. These free functions are the whole format; the stored classes in
// rttipersistent.h only call them.

// The stored properties of a class in key order: the class's own properties
// in declaration order, then its parent's, and so on up to (not including)
// QObject. Only properties that can be read and written are stored.
QList<QMetaProperty> StoredProperties(const QMetaObject& Class);

// Escapes a value for one line: TAB "&t", LF "&a", CR "&n", "&" "&&",
// "," "&c", "=" "&e". A value holding two adjacent backslashes turns the
// reader's backslash escapes on, so every backslash of such a value is doubled
// to read back unchanged.
QString EscapePropertyValue(QStringView Value);
// The reader's unescape, one left-to-right pass (see the .cpp for the rules).
QString UnescapePropertyValue(QStringView Value);

// Reals: general format with up to 15 significant digits, "." always, no
// group separator ("0.1", "0.333333333333333", "1E20", "1.5E-7"). Fixed
// notation while the value has at most 15 digits before the point and is at
// least 1E-5 in size. -0 is written "0"; non-finite values as "NAN", "INF",
// "-INF", which the reader accepts back.
QString FormatStoredReal(double Value);
// The same text appended to Out as Latin-1 bytes, for writers that build
// a large file's bytes directly.
void AppendStoredReal(QByteArray& Out, double Value);
// Invariant form only; blanks around the number are ignored.
std::optional<double> ParseStoredReal(QStringView Text);
// Decimal integer with optional sign (also "$1F" and "0x1F"); blanks around
// it ignored; nothing on overflow or other text.
std::optional<qint64> ParseStoredInteger(QStringView Text);

// Date-times are written in ISO 8601 (milliseconds included); the reader tries
// ISO 8601, then the invariant month/day/year form, then the user's locale.
QString FormatStoredDateTime(const QDateTime& Value);
std::optional<QDateTime> ParseStoredDateTime(QStringView Text);

// The text of one property's value (before escaping); nothing when the
// property is not written (an unsupported kind or an empty object).
std::optional<QString> PropertyValueText(const QObject& Instance, const QMetaProperty& Property);
// Applies a value text (after unescaping) to one property by its kind.
// Unparsable integers set 0; other unparsable values leave the property as it is.
void ApplyPropertyValueText(QObject& Instance, const QMetaProperty& Property, const QString& Value);

// Appends one line per stored property of Instance to Dest.
void WritePropertyLines(const QObject& Instance, QStringList& Dest);
// Applies lines to Instance: keys are compared without letter case, later
// lines win, unknown keys and lines without "=" are skipped.
void ReadPropertyLines(QObject& Instance, const QStringList& Src);
// The same for a plain value of a class with Q_GADGET, given by its address
// and its class.
void WriteGadgetPropertyLines(const void* Gadget, const QMetaObject& Class, QStringList& Dest);
void ReadGadgetPropertyLines(void* Gadget, const QMetaObject& Class, const QStringList& Src);

// The stored values of one object as they are now, taken on the object's own
// thread in far less time than their text takes to make, so that the lines
// can be written on another thread while the object goes on changing.
class TStoredValues {
 public:
  static TStoredValues Of(const QObject& Instance);
  // The same with the stored properties of its class looked up once for
  // many objects of one class.
  static TStoredValues Of(const QObject& Instance, const QList<QMetaProperty>& Properties);
  // The lines WritePropertyLines wrote when the values were taken.
  void WriteLines(QStringList& Dest) const;

 private:
  const QMetaObject* FClass = nullptr;
  // One a stored property, in key order; an object property's value is its
  // text, made when taken.
  QList<QVariant> FValues;
};
