/*
 * Turns numbers, texts and mode numbers into the value texts of alias lines. Numbers are rounded
 * on their decimal digits as characters, so binary error cannot tip a half the wrong way. Both
 * escaping functions share one scanner, and the fade text is built from the number formatter.
 * Nothing here keeps state between calls.
 */
#include "host/alias/aliasformat.h"

#include <charconv>
#include <cmath>
#include <string>

QString FormatAliasFixed(double Value, int Decimals) {
  if (!std::isfinite(Value)) Value = 0;
  // A negative count is taken as 0, which keeps the casts to size_t below valid.
  Decimals = qMax(0, Decimals);
  // The shortest text that reads back as the value: the digits the user
  // typed, not the binary expansion (which would turn 2.675 into 2.67499...).
  char buffer[400];
  // Fixed notation of a finite double needs at most 309 digits before the point, or under 330
  // characters for the tiniest fractions, so the buffer is large enough. The sign is left out here
  // and put back at the end.
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(Value), std::chars_format::fixed);
  const std::string shortest(buffer, result.ptr);
  const std::size_t point = shortest.find('.');
  std::string digits = shortest.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : shortest.substr(point + 1);

  // Must be read before the resize cuts the deciding digit off. 2.675 with 2 decimals: the third
  // digit "5" rounds up, and digits "267" become "268".
  const bool roundUp = fraction.size() > std::size_t(Decimals) && fraction[std::size_t(Decimals)] >= '5';
  fraction.resize(std::size_t(Decimals), '0');
  digits += fraction;
  if (roundUp) {
    // Carries through trailing nines. 9.996 with 2 decimals: "999" turns into "000", then a
    // leading 1 gives "1000", written as "10.00".
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  // Tested after rounding, so -0.001 with 2 decimals gives "0.00" and not "-0.00".
  const bool zero = digits.find_first_not_of('0') == std::string::npos;

  std::string text;
  text.reserve(digits.size() + 2);
  if (Value < 0 && !zero) text += '-';
  // The point goes back in by counting from the right, which stays correct when the carry has
  // added a digit in front.
  text.append(digits, 0, digits.size() - std::size_t(Decimals));
  if (Decimals > 0) {
    text += '.';
    text.append(digits, digits.size() - std::size_t(Decimals), std::string::npos);
  }
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

namespace {

// Every line break (CR LF, CR or LF) as backslash and "n"; with Script also
// backslashes doubled and double quotes escaped.
QString EscapeLines(QStringView Text, bool Script) {
  QString escaped;
  escaped.reserve(Text.size() + 8);
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    if (c == u'\r' || c == u'\n') {
      escaped += QLatin1String("\\n");
      // Skips the LF of a CR LF pair, which would otherwise count as a second line break.
      if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
    } else if (Script && (c == u'\\' || c == u'"')) {
      escaped += u'\\';
      escaped += c;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

QString EscapeAliasText(QStringView Text) { return EscapeLines(Text, true); }

QString UnescapeAliasText(QStringView Text) {
  QString plain;
  plain.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    // A backslash at the very end has no partner and is kept.
    if (c != u'\\' || i + 1 == Text.size()) {
      plain += c;
      continue;
    }
    // Pairs are consumed from the left, so two backslashes followed by "n" give one backslash and
    // the letter, not a line break.
    const QChar next = Text[i + 1];
    if (next == u'\\' || next == u'"') {
      plain += next;
      ++i;
    } else if (next == u'n') {
      plain += QLatin1String("\r\n");
      ++i;
    } else {
      plain += c;
    }
  }
  return plain;
}

QString SerifLineBreaksToAlias(QStringView Text) { return EscapeLines(Text, false); }

QString AliasFadeVolumeText(int FadeMode, double Volume) {
  const QString volume = FormatAliasFixed(Volume, 3);
  const QString silent = FormatAliasFixed(0, 3);
  const QString linear = QStringLiteral(",直線移動,0");
  // Volume 80 gives "0.000,80.000,80.000,直線移動,0" for mode 1 and "80.000,80.000,0.000,直線移動,0" for
  // mode 2; mode 3 has four points.
  switch (FadeMode) {
    case 1:
      return silent + u',' + volume + u',' + volume + linear;
    case 2:
      return volume + u',' + volume + u',' + silent + linear;
    case 3:
      return silent + u',' + volume + u',' + volume + u',' + silent + linear;
    default:
      return volume;
  }
}

QString AliasFlipText(int Inversion) {
  switch (Inversion) {
    case 1:
      return QStringLiteral("左右反転");
    case 2:
      return QStringLiteral("上下反転");
    case 3:
      return QStringLiteral("上下左右反転");
    default:
      return QStringLiteral("標準");
  }
}
