/*
 * Turns the Qt properties of objects and gadgets into "Key=Value" lines and back. Both directions
 * walk the list StoredProperties gives: writing goes from WriteLines through ValueText to
 * EscapePropertyValue, reading from ReadLines through UnescapePropertyValue, where the text needs
 * it, to ApplyValue. TStoredInstance lets the same routines serve objects and gadgets. An object
 * property nests: its own lines joined become one value, so ValueText and ApplyValue call back
 * into the public line functions, and each level is escaped once more. TStoredValues splits the
 * writing in two, taking the values first and making most of the text later.
 */
#include "persistence/propertytext.h"

#include <QLocale>
#include <QMetaEnum>
#include <QObject>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "persistence/textfile.h"

namespace {

// True for a property holding a pointer to a QObject class. Such a property is stored as the text
// of the object it points to, not as a plain value.
bool IsObjectProperty(const QMetaProperty& Property) {
  return Property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// Blanks around numbers and identifiers do not count; the value itself keeps
// them, so a string of one blank survives.
QStringView Trimmed(QStringView Text) { return TrimControlView(Text); }

// These kinds are parsed by ParseStoredInteger and bounded by IntegerRange. A kind added here
// without its own case there gets the 32-bit signed range.
bool IsIntegerType(int Id) {
  switch (Id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// Value range of the integer kinds a stored class may publish.
std::pair<qint64, qint64> IntegerRange(int Id) {
  // Long and ULong count as 32 bits on every platform, so a file reads alike where long has 64.
  // ULongLong is held to the signed range because the parsed number arrives as a qint64.
  switch (Id) {
    case QMetaType::UInt:
    case QMetaType::ULong:
      return {0, std::numeric_limits<quint32>::max()};
    case QMetaType::Short:
      return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case QMetaType::UShort:
      return {0, std::numeric_limits<quint16>::max()};
    case QMetaType::SChar:
      return {-128, 127};
    case QMetaType::UChar:
      return {0, 255};
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    default:
      return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
  }
}

std::optional<QString> EnumText(const QMetaProperty& Property, const QVariant& Value) {
  const QMetaEnum meta = Property.enumerator();
  bool ok = false;
  const int ordinal = Value.toInt(&ok);
  if (!ok) return std::nullopt;
  // A value that no key of the enumeration has is written as its plain number.
  if (const char* key = meta.valueToKey(ordinal)) return QString::fromLatin1(key);
  return QString::number(ordinal);
}

// Finds an enumeration value by its key alone, without regard to letter case. The first key that
// matches in declaration order wins, and no match gives nothing, which makes ApplyValue leave the
// property as it is.
std::optional<int> EnumValue(const QMetaProperty& Property, QStringView Text) {
  const QMetaEnum meta = Property.enumerator();
  const QStringView wanted = Trimmed(Text);
  for (int i = 0; i < meta.keyCount(); ++i)
    if (wanted.compare(QLatin1String(meta.key(i)), Qt::CaseInsensitive) == 0) return meta.value(i);
  return std::nullopt;
}

}  // namespace

QList<QMetaProperty> StoredProperties(const QMetaObject& Class) {
  QList<QMetaProperty> result;
  // Stopping at QObject keeps objectName out of the files. A gadget's chain has no QObject in it
  // and ends at the null superclass instead.
  for (const QMetaObject* meta = &Class; meta && meta != &QObject::staticMetaObject;
       meta = meta->superClass()) {
    // propertyOffset is the index of the first property a class declares itself, so each pass adds
    // just that class's own and no inherited property comes up twice.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      // An object property needs no setter: its text is read into the object it already points to,
      // and the pointer stays.
      if (property.isReadable() && (property.isWritable() || IsObjectProperty(property)))
        result.append(property);
    }
  }
  return result;
}

QString EscapePropertyValue(QStringView Value) {
  // Decided once for the whole value, since the reader also decides once. C:\dir has no adjacent
  // pair and stays as it is, while \\host\dir has one and becomes \\\\host\\dir, its single
  // backslash doubled too.
  const bool doubleBackslashes = Value.contains(u"\\\\");
  QString out;
  out.reserve(Value.size() + 8);
  for (const QChar c : Value) {
    switch (c.unicode()) {
      case u'\t':
        out += QLatin1String("&t");
        break;
      case u'\n':
        out += QLatin1String("&a");
        break;
      case u'\r':
        out += QLatin1String("&n");
        break;
      case u'&':
        out += QLatin1String("&&");
        break;
      case u',':
        out += QLatin1String("&c");
        break;
      case u'=':
        out += QLatin1String("&e");
        break;
      case u'\\':
        out += doubleBackslashes ? QLatin1String("\\\\") : QLatin1String("\\");
        break;
      default:
        out += c;
    }
  }
  return out;
}

// "&" escapes always; backslash escapes only when the value holds two adjacent
// backslashes (older files wrote paths with single backslashes). "\a" is LF
// and "\n" is CR, as those files have them. An escape character with nothing
// after it is dropped; with an unknown character after it both are kept.
QString UnescapePropertyValue(QStringView Value) {
  // The same test the writer made, now on the escaped text. It gives the same answer, because the
  // writer leaves two adjacent backslashes only in a value where it doubled them all.
  const bool backslashes = Value.contains(u"\\\\");
  QString out;
  out.reserve(Value.size());
  const qsizetype n = Value.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Value[i];
    if (c == u'&') {
      if (i + 1 >= n) break;
      const QChar d = Value[++i];
      switch (d.unicode()) {
        case u'&':
          out += u'&';
          break;
        case u'a':
          out += u'\n';
          break;
        case u'c':
          out += u',';
          break;
        case u'e':
          out += u'=';
          break;
        case u'n':
          out += u'\r';
          break;
        case u't':
          out += u'\t';
          break;
        default:
          out += c;
          out += d;
      }
    } else if (c == u'\\' && backslashes) {
      if (i + 1 >= n) break;
      const QChar d = Value[++i];
      // These characters stand for themselves after a backslash, so a doubled backslash comes back
      // as one.
      if (QStringView(u"&,;=[\\]{}").contains(d))
        out += d;
      else if (d == u'a')
        out += u'\n';
      else if (d == u'n')
        out += u'\r';
      else {
        out += c;
        out += d;
      }
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// The stored form of Value into Out (room for 32 characters); its length.
// Writers of large files append it without a string apiece.
int StoredRealChars(double Value, char* Out) {
  // Copies without a terminating zero; the caller has to go by the returned length.
  const auto put = [Out](std::string_view Text) {
    std::memcpy(Out, Text.data(), Text.size());
    return int(Text.size());
  };
  if (std::isnan(Value)) return put("NAN");
  if (std::isinf(Value)) return put(Value > 0 ? "INF" : "-INF");
  // Also true for -0, so its sign is dropped here.
  if (Value == 0) return put("0");
  // Fifteen significant digits in scientific form give the digits and the
  // decimal exponent after rounding; the layout is then chosen from them.
  char buffer[64];
  // Precision 14 means one digit before the point and 14 after it, fifteen in all. 1500 gives
  // 1.50000000000000e+03.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific, 14);
  const std::string_view text(buffer, size_t(result.ptr - buffer));
  const auto ePos = text.find('e');
  const bool negative = text.front() == '-';
  char digits[16];
  int count = 0;
  // Gathers the digits without sign and point, then the next loop cuts trailing zeros but keeps at
  // least one digit. 1.50000000000000 becomes "15" with count 2.
  for (char ch : text.substr(0, ePos))
    if (ch >= '0' && ch <= '9' && count < int(sizeof digits)) digits[count++] = ch;
  while (count > 1 && digits[count - 1] == '0') --count;
  int exponent = 0;
  // std::from_chars takes a minus sign but no plus, so a "+" after the "e" has to be stepped over.
  std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), exponent);

  // The longest result has 22 characters, such as a sign, "0.", four zeros and fifteen digits, and
  // so fits the room the caller must give.
  int n = 0;
  if (negative) Out[n++] = '-';
  // Exponent 14 is the last with fifteen digits before the point, so 1E14 is written out in full
  // and 1E15 is not. At the other end 0.00001 has exponent -5 and is still written in fixed form.
  if (exponent <= 14 && exponent >= -5) {
    if (exponent >= 0) {
      const int intDigits = exponent + 1;
      // No fraction is left: the zeros cut above are put back up to the point. 1500 has digits
      // "15" and exponent 3, so four integer digits, and two zeros follow.
      if (count <= intDigits) {
        std::memcpy(Out + n, digits, size_t(count));
        n += count;
        for (int i = count; i < intDigits; ++i) Out[n++] = '0';
      } else {
        // The point falls inside the digits: 12.5 has digits "125" and exponent 1, so two digits
        // go before the point and one after it.
        std::memcpy(Out + n, digits, size_t(intDigits));
        n += intDigits;
        Out[n++] = '.';
        std::memcpy(Out + n, digits + intDigits, size_t(count - intDigits));
        n += count - intDigits;
      }
    } else {
      Out[n++] = '0';
      Out[n++] = '.';
      // One zero fewer than the size of the exponent, as the first digit itself takes a place:
      // 0.05 has exponent -2 and gets one zero after the point.
      for (int i = 0; i < -exponent - 1; ++i) Out[n++] = '0';
      std::memcpy(Out + n, digits, size_t(count));
      n += count;
    }
  } else {
    Out[n++] = digits[0];
    if (count > 1) {
      Out[n++] = '.';
      std::memcpy(Out + n, digits + 1, size_t(count - 1));
      n += count - 1;
    }
    Out[n++] = 'E';
    // std::to_chars writes no plus sign and no leading zeros, which gives "1E20" and "1.5E-7".
    n += int(std::to_chars(Out + n, Out + n + 8, exponent).ptr - (Out + n));
  }
  return n;
}

}  // namespace

QString FormatStoredReal(double Value) {
  char out[40];
  return QString::fromLatin1(out, StoredRealChars(Value, out));
}

void AppendStoredReal(QByteArray& Out, double Value) {
  char out[40];
  Out.append(out, StoredRealChars(Value, out));
}

std::optional<double> ParseStoredReal(QStringView Text) {
  const QStringView trimmed = Trimmed(Text);
  if (trimmed.isEmpty()) return std::nullopt;
  const bool negative = trimmed.startsWith(u'-');
  // The sign is taken off here because std::from_chars refuses a leading plus; the minus is put
  // back on the result at the end.
  QStringView body = trimmed.mid(trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0);
  // The sign is not looked at for NAN, unlike for INF below.
  if (body.compare(u"NAN", Qt::CaseInsensitive) == 0) return std::numeric_limits<double>::quiet_NaN();
  if (body.compare(u"INF", Qt::CaseInsensitive) == 0)
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  // Only digits, one point and an exponent are numbers here; this keeps out
  // the words and hex forms std::from_chars would also take.
  for (const QChar c : body)
    if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'e' && c != u'E' && c != u'-' && c != u'+')
      return std::nullopt;
  // Checked above: plain ASCII, so the characters fit bytes one to one.
  char latin[64];
  // Text of 64 characters or more after the sign is refused, so the copy below stays within the
  // buffer.
  if (body.size() >= qsizetype(sizeof latin)) return std::nullopt;
  for (qsizetype i = 0; i < body.size(); ++i) latin[i] = char(body[i].unicode());
  double value = 0;
  const auto result = std::from_chars(latin, latin + body.size(), value, std::chars_format::general);
  // The number must use up the whole text, so "1.5x" or "1.5.2" gives nothing. A lone sign and a
  // value too large for a double fail through the error code.
  if (result.ec != std::errc() || result.ptr != latin + body.size()) return std::nullopt;
  return negative ? -value : value;
}

// Reads the sign first, then the base prefix, so "-$1F" is -31. The digits are gathered unsigned,
// which leaves room for the size of the lowest qint64, one more than the highest.
std::optional<qint64> ParseStoredInteger(QStringView Text) {
  QStringView body = Trimmed(Text);
  bool negative = false;
  if (body.startsWith(u'-') || body.startsWith(u'+')) {
    negative = body.front() == u'-';
    body = body.mid(1);
  }
  int base = 10;
  if (body.startsWith(u'$')) {
    base = 16;
    body = body.mid(1);
  } else if (body.startsWith(u"0x", Qt::CaseInsensitive)) {
    base = 16;
    body = body.mid(2);
  }
  // Catches empty text as well as a sign or prefix with no digits after it.
  if (body.isEmpty()) return std::nullopt;
  quint64 magnitude = 0;
  for (const QChar c : body) {
    // digitValue also knows the digits of other scripts; the limit of 128 keeps those out.
    const int digit = c.unicode() < 128 ? QChar(c).digitValue() : -1;
    int value = digit;
    if (base == 16 && value < 0) {
      // Setting this bit turns an ASCII capital into its small letter, so "1F" and "1f" read
      // alike.
      const char16_t u = c.unicode() | 0x20;
      if (u >= u'a' && u <= u'f') value = 10 + (u - u'a');
    }
    if (value < 0 || value >= base) return std::nullopt;
    // Tested before multiplying, since an unsigned product would wrap round without notice. The
    // step fits exactly when the magnitude is at most (max - value) / base.
    if (magnitude > (std::numeric_limits<quint64>::max() - quint64(value)) / quint64(base))
      return std::nullopt;
    magnitude = magnitude * quint64(base) + quint64(value);
  }
  // The negative side reaches 2^63, the positive side 2^63 - 1.
  const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                 : quint64(std::numeric_limits<qint64>::max());
  if (magnitude > limit) return std::nullopt;
  // Subtracting as unsigned and then converting also works for 2^63, whose negative has no
  // positive counterpart in qint64.
  return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

QString FormatStoredDateTime(const QDateTime& Value) { return Value.toString(Qt::ISODateWithMs); }

std::optional<QDateTime> ParseStoredDateTime(QStringView Text) {
  const QString trimmed = Trimmed(Text).toString();
  if (trimmed.isEmpty()) return std::nullopt;
  // The fixed forms come before the user's locale, so a text they accept means the same for every
  // user: "3/4/2020 10:00" is the fourth of March even where the day is written first.
  for (const Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
    const QDateTime value = QDateTime::fromString(trimmed, format);
    if (value.isValid()) return value;
  }
  const QLocale invariant = QLocale::c();
  for (const QString& format : {QStringLiteral("M/d/yyyy H:mm:ss.zzz"), QStringLiteral("M/d/yyyy H:mm:ss"),
                                QStringLiteral("M/d/yyyy H:mm")}) {
    const QDateTime value = invariant.toDateTime(trimmed, format);
    if (value.isValid()) return value;
  }
  const QDate dateOnly = invariant.toDate(trimmed, QStringLiteral("M/d/yyyy"));
  // A date without a time means midnight at its start.
  if (dateOnly.isValid()) return QDateTime(dateOnly, QTime(0, 0));
  // The default locale of the running program. Text that gets this far can read differently under
  // another user's settings.
  const QLocale locale;
  for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
    const QDateTime value = locale.toDateTime(trimmed, type);
    if (value.isValid()) return value;
    const QDate date = locale.toDate(trimmed, type);
    if (date.isValid()) return QDateTime(date, QTime(0, 0));
  }
  return std::nullopt;
}

namespace {

// What holds the stored values: an object, or a plain value that declares
// its properties (a gadget), by its address.
struct TStoredInstance {
  // One of Object and Gadget is set, and Object decides which way Read and Write go. Neither is
  // owned, so an instance must not outlive what it points to.
  QObject* Object = nullptr;
  void* Gadget = nullptr;
  // Gives the list of stored properties: an object's actual class, or for a gadget the class its
  // caller names.
  const QMetaObject* Class = nullptr;

  static TStoredInstance Of(const QObject& Object) {
    // The const is cast away so that one type serves reading and writing. Write must be reached
    // only from functions that were given a changeable object.
    return {const_cast<QObject*>(&Object), nullptr, Object.metaObject()};
  }
  QVariant Read(const QMetaProperty& Property) const {
    return Object ? Property.read(Object) : Property.readOnGadget(Gadget);
  }
  void Write(const QMetaProperty& Property, const QVariant& Value) const {
    if (Object)
      Property.write(Object, Value);
    else
      Property.writeOnGadget(Gadget, Value);
  }
};

// The text of a value read from a property of that kind; an object
// property's text is made by ValueText.
std::optional<QString> PlainValueText(const QMetaProperty& Property, const QVariant& value) {
  // Must come before the switch: an enumeration has a type of its own, which none of the cases
  // below would match.
  if (Property.isEnumType()) return EnumText(Property, value);
  const int id = Property.metaType().id();
  switch (id) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
      return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
      return QString::number(value.toULongLong());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return std::nullopt;  // read but never written, as the files have always been
    case QMetaType::Double:
    case QMetaType::Float:
      // A Float is widened first and then shown with up to fifteen digits, so 0.1f is written as
      // 0.100000001490116.
      return FormatStoredReal(value.toDouble());
    case QMetaType::QDateTime:
      return FormatStoredDateTime(value.toDateTime());
    case QMetaType::QDate:
      return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
      return value.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QString:
      return value.toString();
    case QMetaType::QChar:
      return QString(value.toChar());
    default:
      break;
  }
  return std::nullopt;
}

std::optional<QString> ValueText(const TStoredInstance& Instance, const QMetaProperty& Property) {
  const QVariant value = Instance.Read(Property);
  if (IsObjectProperty(Property)) {
    const QObject* object = value.value<QObject*>();
    // A null pointer gives no text, and WriteLines then writes no line for the property.
    if (!object) return std::nullopt;
    QStringList lines;
    // The lines come out already escaped, and WriteLines escapes their joined text again. An inner
    // value "A&B" under the key Name is the line "Name=A&&B", which the outer line holds as
    // "Name&eA&&&&B&n&a".
    WritePropertyLines(*object, lines);
    return JoinTextLines(lines);
  }
  return PlainValueText(Property, value);
}

// Value must be unescaped already and has to stay alive only for the call. Each kind trims blanks
// for itself where they do not count; strings and characters keep them.
void ApplyValue(const TStoredInstance& Instance, const QMetaProperty& Property, QStringView Value) {
  if (Property.isEnumType()) {
    if (const auto ordinal = EnumValue(Property, Value)) Instance.Write(Property, QVariant(*ordinal));
    return;
  }
  const int id = Property.metaType().id();
  if (id == QMetaType::Bool) {
    const QStringView text = Trimmed(Value);
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
      Instance.Write(Property, true);
    else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
      Instance.Write(Property, false);
    return;
  }
  if (IsIntegerType(id)) {
    const auto [low, high] = IntegerRange(id);
    const auto parsed = ParseStoredInteger(Value);
    // A number outside the property's range becomes 0 and is not cut down to fit: 300 for a UChar
    // sets 0, not 44 or 255.
    const qint64 number = parsed && *parsed >= low && *parsed <= high ? *parsed : 0;
    QVariant v(number);
    v.convert(Property.metaType());
    Instance.Write(Property, v);
    return;
  }
  switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
      if (const auto real = ParseStoredReal(Value)) {
        QVariant v(*real);
        v.convert(Property.metaType());
        Instance.Write(Property, v);
      }
      return;
    case QMetaType::QDateTime:
      if (const auto when = ParseStoredDateTime(Value)) Instance.Write(Property, *when);
      return;
    case QMetaType::QDate:
      // Dates share the date-time reader and its many forms; a time in the text is dropped.
      if (const auto when = ParseStoredDateTime(Value)) Instance.Write(Property, when->date());
      return;
    case QMetaType::QTime: {
      const QTime time = QTime::fromString(Trimmed(Value).toString(), Qt::ISODateWithMs);
      if (time.isValid()) Instance.Write(Property, time);
      return;
    }
    case QMetaType::QString:
      Instance.Write(Property, Value.toString());
      return;
    case QMetaType::QChar:
      // Empty text sets the null character, and of a longer text only the first UTF-16 unit is
      // taken.
      Instance.Write(Property, Value.isEmpty() ? QChar() : Value.front());
      return;
    default:
      break;
  }
  if (IsObjectProperty(Property)) {
    // The text goes into the object the property already holds; none is created, so with a null
    // pointer the text is passed over. One level of escapes is gone by now, and ReadPropertyLines
    // takes off the next from each line.
    if (QObject* object = Instance.Read(Property).value<QObject*>())
      ReadPropertyLines(*object, SplitTextLines(Value));
  }
}

void WriteLines(const TStoredInstance& Instance, QStringList& Dest) {
  for (const QMetaProperty& property : StoredProperties(*Instance.Class)) {
    // A property without text leaves no line at all, which keeps it apart from an empty string,
    // written as "Key=".
    if (const auto text = ValueText(Instance, property))
      Dest.append(QLatin1String(property.name()) + u'=' + EscapePropertyValue(*text));
  }
}

void ReadLines(const TStoredInstance& Instance, const QStringList& Src) {
  // Looked up once for all lines, as building the list walks the whole class chain.
  const QList<QMetaProperty> properties = StoredProperties(*Instance.Class);
  for (const QString& line : Src) {
    // Only the first "=" divides the line; a further one belongs to the value, even if it was not
    // escaped.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    const QStringView key = TrimControlView(QStringView(line).left(equals));
    if (key.isEmpty()) continue;
    for (const QMetaProperty& property : properties) {
      if (key.compare(QLatin1String(property.name()), Qt::CaseInsensitive) != 0) continue;
      // Most values hold no escape: they are read in place, without a copy.
      const QStringView raw = QStringView(line).sliced(equals + 1);
      // The unescaped copy is a temporary that lives until ApplyValue returns, which is long
      // enough for the view passed to it.
      if (raw.contains(u'&') || raw.contains(u'\\'))
        ApplyValue(Instance, property, UnescapePropertyValue(raw));
      else
        ApplyValue(Instance, property, raw);
      // The first match ends the search, so a name declared in both a class and its parent goes to
      // the class's own property.
      break;
    }
  }
}

}  // namespace

std::optional<QString> PropertyValueText(const QObject& Instance, const QMetaProperty& Property) {
  return ValueText(TStoredInstance::Of(Instance), Property);
}

void ApplyPropertyValueText(QObject& Instance, const QMetaProperty& Property, const QString& Value) {
  ApplyValue(TStoredInstance::Of(Instance), Property, Value);
}

void WritePropertyLines(const QObject& Instance, QStringList& Dest) {
  WriteLines(TStoredInstance::Of(Instance), Dest);
}

// Properties that no line names keep the values they have, so a file lacking some keys leaves
// those as they were.
void ReadPropertyLines(QObject& Instance, const QStringList& Src) {
  ReadLines(TStoredInstance::Of(Instance), Src);
}

TStoredValues TStoredValues::Of(const QObject& Instance) {
  return Of(Instance, StoredProperties(*Instance.metaObject()));
}

// Properties must be what StoredProperties gives for the class of Instance, in that order:
// WriteLines looks the list up again and pairs it with the values by position.
TStoredValues TStoredValues::Of(const QObject& Instance, const QList<QMetaProperty>& Properties) {
  TStoredValues values;
  values.FClass = Instance.metaObject();
  const TStoredInstance instance = TStoredInstance::Of(Instance);
  values.FValues.reserve(Properties.size());
  for (const QMetaProperty& property : Properties) {
    if (IsObjectProperty(property)) {
      // The text of a sub-object is made now, because a kept pointer would lead WriteLines to an
      // object that may have changed since.
      const std::optional<QString> text = ValueText(instance, property);
      // An invalid QVariant holds the place of a null object, so the values after it still match
      // their properties.
      values.FValues.append(text ? QVariant(*text) : QVariant());
    } else {
      values.FValues.append(instance.Read(property));
    }
  }
  return values;
}

void TStoredValues::WriteLines(QStringList& Dest) const {
  // A default-built TStoredValues has no class and writes nothing.
  if (!FClass) return;
  const QList<QMetaProperty> properties = StoredProperties(*FClass);
  for (qsizetype i = 0; i < properties.size() && i < FValues.size(); ++i) {
    const QMetaProperty& property = properties[i];
    const QVariant& value = FValues[i];
    // Follows ValueText, but works from the taken values alone and never touches the object. An
    // invalid value for an object property means no line, as a null pointer does there.
    const std::optional<QString> text =
        IsObjectProperty(property)
            ? (value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt)
            : PlainValueText(property, value);
    if (text) Dest.append(QLatin1String(property.name()) + u'=' + EscapePropertyValue(*text));
  }
}

void WriteGadgetPropertyLines(const void* Gadget, const QMetaObject& Class, QStringList& Dest) {
  // The const is cast away only to fit TStoredInstance; this path just reads.
  WriteLines({nullptr, const_cast<void*>(Gadget), &Class}, Dest);
}

void ReadGadgetPropertyLines(void* Gadget, const QMetaObject& Class, const QStringList& Src) {
  // Class must be the class of the value at Gadget, as the properties are written through that
  // address unchecked.
  ReadLines({nullptr, Gadget, &Class}, Src);
}
