#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

// Stored files of many entries written and read straight as UTF-8 bytes, in
// the very form of the property lines (propertytext.h) under section
// headers: a long song's files hold a million lines, and a string for each
// costs more than the bytes. Keys are given with their "=".

// Appends to one buffer reserved for the whole file.
class TPropertyBytesWriter {
 public:
  explicit TPropertyBytesWriter(qsizetype Reserve) { FOut.reserve(Reserve); }
  void Raw(std::string_view Text) { FOut.append(Text.data(), qsizetype(Text.size())); }
  // Text, then CR LF.
  void Line(std::string_view Text);
  // Each line as it is, then CR LF.
  void Lines(const QStringList& Lines);
  // A section header such as "{12}".
  void Header(char Left, qint64 Index, char Right);
  void Int(std::string_view Key, qint64 Value);
  void Real(std::string_view Key, double Value);
  // Escaped as the property lines escape it, which leaves most values as
  // they are.
  void Text(std::string_view Key, const QString& Value);
  QByteArray Take() { return std::move(FOut); }

 private:
  QByteArray FOut;
};

// Lines each ended by CR LF and holding no other CR; a line not so ended
// reads as nothing, which ends the reading of a file not in the form this
// program writes.
class TCrLfLineReader {
 public:
  explicit TCrLfLineReader(std::string_view Text) : FRest(Text) {}
  bool AtEnd() const { return FRest.empty(); }
  // The next line without its CR LF, without taking it.
  std::optional<std::string_view> Peek() const;
  std::optional<std::string_view> Next();
  // Takes the next line when it is Expected.
  bool Take(std::string_view Expected);
  // Takes the next line, and gives its value when it starts with Key.
  std::optional<std::string_view> Value(std::string_view Key);

 private:
  std::string_view FRest;
};

// Whether Line is the section header Left, Index, Right ("{12}").
bool IsNumberedHeader(std::string_view Line, char Left, qint64 Index, char Right);
