#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "persistence/exception.h"

// A value that would break the line structure of alias text (a line break in
// a file name, for instance). Nothing is written when it is raised.
PLENVIK_DECLARE_EXCEPTION(EAliasError, Exception)

// Builds alias text line by line: object headers "[n]" with their layer,
// frame and group lines, filter headers "[n.m]" and "key=value" items.
// Not thread-safe; one list per caller.
class TAliasStringList {
 public:
  // Removes every line and restarts the numbering; ObjectName stays.
  void Clear();

  // Empty, or a name that replaces the object numbers in the headers (and
  // drops the layer and frame lines). EAliasError for a name with a line break.
  QString ObjectName() const { return FObjectName; }
  void SetObjectName(const QString& Value);

  void AddSectionObject();
  void AddSectionFilter();
  // The next filter section with its "effect.name" line.
  void AddEffect(const QString& EffectName);
  // EAliasError naming the key when key or text holds a line break.
  void AddKeyValue(const QString& Key, const QString& Text);
  void AddKeyValue(const QString& Key, qint64 Value);
  // The value with Decimals digits after "." (FormatAliasFixed).
  void AddKeyFloat(const QString& Key, double Value, int Decimals);
  void AddLayer(int Layer);
  void AddGroup(int Group);
  // "frame=" start, each mid position, end; all decimal, joined by ",".
  void AddFrame(int FrameStart, const QList<int>& Positions, int FrameEnd);

  // The lines so far.
  QStringList Strings() const;
  // The lines with CR LF after every line, the last one included.
  QString SaveToText() const { return FText; }
  // The same as UTF-8 without byte-order mark, replacing the file whole;
  // EFileError when it cannot be written (the old file then stays).
  void SaveToFile(const QString& FileName) const;

 private:
  // Appends one line made of Parts and its CR LF to the text.
  template <class... TParts>
  void AddLine(const TParts&... Parts) {
    (FText.append(Parts), ...);
    FText.append(QLatin1String("\r\n"));
  }

  // Kept as one text with its line ends: a long dialogue's alias text has
  // tens of thousands of lines, and one buffer spares an allocation each.
  QString FText;
  int FIndexObject = -1;
  int FIndexFilter = 0;
  QString FObjectName;
};
