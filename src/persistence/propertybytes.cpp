/*
 * Writes property lines ending in CR LF to a byte buffer, and reads such lines back one at a time.
 * Keys go out exactly as given, so the caller includes whatever separates key from value. On the
 * reading side Peek decides what counts as a line and the other methods build on it; a line of
 * another shape gives no value and leaves the position alone.
 */
#include "persistence/propertybytes.h"

#include <charconv>

#include "persistence/propertytext.h"

namespace {

// The characters the property escapes stand for.
bool NeedsEscape(const QString& Value) {
  for (const QChar c : Value) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r' || u == u'&' || u == u',' || u == u'=' || u == u'\\')
      return true;
  }
  return false;
}

// The view points into Buffer, which must outlive it. The longest qint64 takes 20 characters, so
// with both delimiters 22 of the 24 bytes are used at most.
std::string_view HeaderText(char (&Buffer)[24], char Left, qint64 Index, char Right) {
  Buffer[0] = Left;
  char* end = std::to_chars(Buffer + 1, Buffer + sizeof Buffer - 1, Index).ptr;
  *end++ = Right;
  return std::string_view(Buffer, size_t(end - Buffer));
}

}  // namespace

void TPropertyBytesWriter::Line(std::string_view Text) {
  Raw(Text);
  Raw("\r\n");
}

void TPropertyBytesWriter::Lines(const QStringList& Lines) {
  for (const QString& line : Lines) {
    FOut.append(line.toUtf8());
    Raw("\r\n");
  }
}

void TPropertyBytesWriter::Header(char Left, qint64 Index, char Right) {
  char buffer[24];
  Line(HeaderText(buffer, Left, Index, Right));
}

void TPropertyBytesWriter::Int(std::string_view Key, qint64 Value) {
  Raw(Key);
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, Value).ptr;
  FOut.append(buffer, end - buffer);
  Raw("\r\n");
}

void TPropertyBytesWriter::Real(std::string_view Key, double Value) {
  Raw(Key);
  AppendStoredReal(FOut, Value);
  Raw("\r\n");
}

void TPropertyBytesWriter::Text(std::string_view Key, const QString& Value) {
  Raw(Key);
  if (!Value.isEmpty())
    FOut.append(NeedsEscape(Value) ? EscapePropertyValue(Value).toUtf8() : Value.toUtf8());
  Raw("\r\n");
}

std::optional<std::string_view> TCrLfLineReader::Peek() const {
  const size_t lf = FRest.find('\n');
  // Testing lf for 0 first keeps lf - 1 from wrapping around. An LF without a CR before it gives
  // no line.
  if (lf == std::string_view::npos || lf == 0 || FRest[lf - 1] != '\r') return std::nullopt;
  const std::string_view line = FRest.substr(0, lf - 1);
  if (line.find('\r') != std::string_view::npos) return std::nullopt;
  return line;
}

std::optional<std::string_view> TCrLfLineReader::Next() {
  const auto line = Peek();
  // The 2 skips the CR LF that Peek left out of the line.
  if (line) FRest.remove_prefix(line->size() + 2);
  return line;
}

bool TCrLfLineReader::Take(std::string_view Expected) {
  const auto line = Peek();
  if (!line || *line != Expected) return false;
  Next();
  return true;
}

std::optional<std::string_view> TCrLfLineReader::Value(std::string_view Key) {
  // Unlike Take, this moves past the line even when the key does not match.
  const auto line = Next();
  if (!line || !line->starts_with(Key)) return std::nullopt;
  return line->substr(Key.size());
}

bool IsNumberedHeader(std::string_view Line, char Left, qint64 Index, char Right) {
  char buffer[24];
  return Line == HeaderText(buffer, Left, Index, Right);
}
