#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "persistence/storeditemlimit.h"

class TRTTIPersistentIni;
class TRTTIPersistentIniListBase;

// One named section of a section file and its lines.
class TSectionItem {
 public:
  explicit TSectionItem(const QString& Name) : FName(Name) {}
  QString Name() const { return FName; }
  const QStringList& Strings() const { return FStrings; }

 private:
  friend class TSectionFileManager;
  QString FName;
  QStringList FStrings;
};

// Text cut into named sections, each opened by a line of left bracket, name
// and right bracket. The bracket pair is per manager, so a section's lines can
// themselves be a section file with another pair ("{" "}" inside "[" "]").
// Duplicate names are kept; lookups take the first section whose name matches
// with A-Z compared without case, through a hash. User-interface thread only.
class TSectionFileManager {
 public:
  TSectionFileManager() = default;
  TSectionFileManager(const TSectionFileManager&) = delete;
  TSectionFileManager& operator=(const TSectionFileManager&) = delete;

  QString LeftBracket() const { return FLeftBracket; }
  QString RightBracket() const { return FRightBracket; }
  void SetBrackets(const QString& ALeft, const QString& ARight);

  void Clear();
  int Count() const { return int(FSections.size()); }
  // The section at Index in file order; EListError when out of range.
  const TSectionItem& Items(int Index) const;

  // Replaces the lines of the first section of that name, appending a new
  // section when there is none.
  void AddSection(const QString& SectionName, const QStringList& Values);
  // A copy of the lines of the first section of that name; nothing when there is none.
  std::optional<QStringList> GetSection(const QString& SectionName) const;

  // The sections whose name is Prefix (A-Z without case) followed by decimal
  // digits, in the order of their numbers, file order among equal numbers.
  // A list stored as numbered sections reads them all, past a gap in the
  // numbering and past a repeated number, so that its next save writes back
  // every section it read. Each points into this manager: valid until it changes.
  struct TNumbered {
    QString Number;  // the digits as they stand
    const QStringList* Lines;
  };
  std::vector<TNumbered> NumberedSections(const QString& Prefix = QString()) const;

  // Clears, then parses: a line whose trimmed text is left bracket, name and
  // right bracket opens a section; every other line is added to the current
  // section without its leading blanks (trailing blanks are part of a value);
  // lines before the first section are dropped. EStoredFileLimitError past
  // kMaxStoredItems sections (TStoredItemBudget).
  void LoadFromStrings(const QStringList& SL);
  // Appends the section text to SL (SL is not cleared).
  void SaveToStrings(QStringList& SL) const;

  // Clears, then reads the file when it exists, as strict UTF-8 (a leading
  // byte-order mark skipped). EEncodingError naming the file and the byte
  // offset when it is not UTF-8; EFileError when it cannot be read or holds
  // too many sections.
  void LoadFromFile(const QString& FileName);
  // Replaces the file: UTF-8 with byte-order mark, CR LF after every line.
  void SaveToFile(const QString& FileName) const;

 private:
  std::vector<std::unique_ptr<TSectionItem>> FSections;
  QHash<QString, int> FFirstByName;  // folded name -> index of its first section
  QString FLeftBracket = QStringLiteral("[");
  QString FRightBracket = QStringLiteral("]");

  TSectionItem& AppendSection(const QString& Name);
};

// Stores a list's items as sections "0", "1", … of a section text with the
// given brackets, each section holding the item's property lines; appends the
// text to ts (not cleared).
void SaveListToSections(const TRTTIPersistentIniListBase& List, QStringList& ts, const QString& ALeft,
                        const QString& ARight);
// Parses ts with the given brackets and applies every numbered section
// (NumberedSections), in the order of the numbers, to a new item from AddNew.
void LoadListFromSections(const QStringList& ts, const QString& ALeft, const QString& ARight,
                          const std::function<TRTTIPersistentIni*()>& AddNew);
// Parses ts with the given brackets and hands Apply the lines of every
// numbered section (NumberedSections), in the order of the numbers.
void ForEachNumberedSection(const QStringList& ts, const QString& ALeft, const QString& ARight,
                            const std::function<void(const QStringList&)>& Apply);
