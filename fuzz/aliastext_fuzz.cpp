// Feeds arbitrary text to the alias-text escapes and writer, and arbitrary
// doubles to the number format. Properties: escaped text never holds a line
// break and unescapes back to the text (line breaks as CR LF); a key line is
// either written on one line or refused with EAliasError; a fixed-point text
// reads back within half a unit of its last digit.
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/alias/aliasformat.h"
#include "host/alias/aliasstringlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size >= sizeof(double) + 1) {
    double value;
    std::memcpy(&value, Data, sizeof(double));
    const int decimals = Data[sizeof(double)] % 7;
    const QString text = FormatAliasFixed(value, decimals);
    const bool negativeZero =
        text.startsWith(u'-') && !text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (text.contains(u',') || negativeZero) std::abort();
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
      // Half a unit of the last digit, plus the spacing of doubles near the
      // value, which both the value and the text's reading carry.
      const double ulp = std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
      const double back = text.toDouble();
      if (std::fabs(back - value) > 0.5 * std::pow(10.0, -decimals) + 4 * ulp + 1e-300) std::abort();
    }
  }

  // Any text, its line breaks brought to CR LF, must survive the escape.
  QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  text.replace(u'\n', QStringLiteral("\r\n"));
  const QString escaped = EscapeAliasText(text);
  if (escaped.contains(u'\r') || escaped.contains(u'\n') || UnescapeAliasText(escaped) != text) std::abort();
  (void)UnescapeAliasText(text);

  TAliasStringList strings;
  try {
    strings.AddSectionObject();
    strings.AddKeyValue(QStringLiteral("key"), text);
    if (strings.Strings().size() != 2 || strings.SaveToText().count(u'\n') != 2) std::abort();
  } catch (const EAliasError&) {
    if (!text.contains(u'\n')) std::abort();
  }
  return 0;
}
