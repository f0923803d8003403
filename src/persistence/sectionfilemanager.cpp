/*
 * Splits text into named sections at bracketed header lines, keeps them in file order, and writes
 * them back the same way. An index from lower-cased name to position serves lookups, while
 * numbered sections are found by scanning all names and sorting by value. The free functions at
 * the end use a temporary manager to store a list's items as sections "0", "1" and so on, and to
 * read them back. Brackets must be set before text is loaded, since they decide which lines are
 * headers.
 */
#include "persistence/sectionfilemanager.h"

#include <QFileInfo>
#include <algorithm>

#include "persistence/exception.h"
#include "persistence/rttipersistentinilist.h"
#include "persistence/storeditemlimit.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

void TSectionFileManager::SetBrackets(const QString& ALeft, const QString& ARight) {
  FLeftBracket = ALeft;
  FRightBracket = ARight;
}

// The index holds positions in FSections, so both must be emptied together.
void TSectionFileManager::Clear() {
  FSections.clear();
  FFirstByName.clear();
}

const TSectionItem& TSectionFileManager::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return *FSections[size_t(Index)];
}

TSectionItem& TSectionFileManager::AppendSection(const QString& Name) {
  // Each section is held by pointer, so a reference to it stays valid when the vector grows.
  FSections.push_back(std::make_unique<TSectionItem>(Name));
  const QString key = LowerAsciiLetters(Name);
  if (!FFirstByName.contains(key))  // lookups find the first of duplicate names
    FFirstByName.insert(key, Count() - 1);
  return *FSections.back();
}

// Replaces the lines of the first section with this name, ignoring ASCII case, and leaves it in
// its place; an unknown name is appended.
void TSectionFileManager::AddSection(const QString& SectionName, const QStringList& Values) {
  const auto found = FFirstByName.constFind(LowerAsciiLetters(SectionName));
  TSectionItem& section =
      found != FFirstByName.cend() ? *FSections[size_t(*found)] : AppendSection(SectionName);
  section.FStrings = Values;
}

// An absent section gives nullopt, which a caller can tell from a present section without lines.
std::optional<QStringList> TSectionFileManager::GetSection(const QString& SectionName) const {
  const auto found = FFirstByName.constFind(LowerAsciiLetters(SectionName));
  if (found == FFirstByName.cend()) return std::nullopt;
  return FSections[size_t(*found)]->FStrings;
}

namespace {

// Orders decimal digit strings by their value without converting them, so
// that no number is too long.
bool NumberLess(QStringView A, QStringView B) {
  const auto significant = [](QStringView Digits) {
    // Stops before the last digit, so "000" becomes "0" and not an empty text.
    qsizetype zeros = 0;
    while (zeros + 1 < Digits.size() && Digits[zeros] == u'0') ++zeros;
    return Digits.sliced(zeros);
  };
  // Without leading zeros the longer number is the larger: "007" against "12" compares "7" with
  // "12", and one digit is less than two. At equal length, text order is number order.
  const QStringView a = significant(A), b = significant(B);
  if (a.size() != b.size()) return a.size() < b.size();
  return a.compare(b) < 0;
}

bool AllAsciiDigits(QStringView Text) {
  if (Text.isEmpty()) return false;
  for (QChar c : Text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

// With prefix "Item", a section "ITEM12" is found with the number "12". The result points at the
// sections' own lines, so it is good only until they are cleared or loaded again.
std::vector<TSectionFileManager::TNumbered> TSectionFileManager::NumberedSections(
    const QString& Prefix) const {
  const QString prefix = LowerAsciiLetters(Prefix);
  std::vector<TNumbered> found;
  for (const auto& section : FSections) {
    const QString& name = section->FName;
    if (name.size() <= prefix.size()) continue;
    if (!prefix.isEmpty() && LowerAsciiLetters(name.first(prefix.size())) != prefix) continue;
    const QStringView digits = QStringView(name).sliced(prefix.size());
    if (AllAsciiDigits(digits)) found.push_back({digits.toString(), &section->FStrings});
  }
  // "1" and "01" compare equal; the stable sort keeps them in file order.
  std::stable_sort(found.begin(), found.end(),
                   [](const TNumbered& A, const TNumbered& B) { return NumberLess(A.Number, B.Number); });
  return found;
}

void TSectionFileManager::LoadFromStrings(const QStringList& SL) {
  Clear();
  TSectionItem* current = nullptr;
  const qsizetype brackets = FLeftBracket.size() + FRightBracket.size();
  qsizetype parsed = 0;
  for (const QString& line : SL) {
    const QStringView trimmed = TrimControlView(line);
    // The length test keeps one character from serving as both brackets: with "|" on both sides, a
    // line "|" has size 1, less than 2, and is no header.
    if (!trimmed.isEmpty() && trimmed.size() >= brackets && trimmed.startsWith(FLeftBracket) &&
        trimmed.endsWith(FRightBracket)) {
      try {
        CountStoredItems(1, ++parsed);
      } catch (const EStoredFileLimitError&) {
        Clear();  // a refused text leaves nothing of itself behind
        throw;
      }
      // For "[12]" this takes 4 - 2 characters from position 1, giving "12". A repeated name
      // starts a further section here, unlike in AddSection.
      current = &AppendSection(trimmed.mid(FLeftBracket.size(), trimmed.size() - brackets).toString());
      continue;
    }
    // Lines ahead of the first header belong to no section and are dropped.
    if (!current) continue;
    // A line of blanks is an empty line; otherwise trailing blanks belong to
    // the value and are kept.
    current->FStrings.append(trimmed.isEmpty() ? QString() : TrimControlLeft(line));
  }
}

// Appends to SL without clearing it, which lets SaveListToSections add to text already there.
void TSectionFileManager::SaveToStrings(QStringList& SL) const {
  for (const auto& section : FSections) {
    SL.append(FLeftBracket + section->FName + FRightBracket);
    SL.append(section->FStrings);
  }
}

void TSectionFileManager::LoadFromFile(const QString& FileName) {
  const TStoredItemBudget budget(FileName);
  // Cleared before the file is looked at, so a missing file or a failed read leaves no sections
  // from an earlier load.
  Clear();
  if (!QFileInfo::exists(FileName)) return;
  const QString text = LoadTextStrictUtf8(FileName);
  CheckStoredText(text);  // before a line list of a refused file is made
  LoadFromStrings(SplitTextLines(text));
}

void TSectionFileManager::SaveToFile(const QString& FileName) const {
  QStringList lines;
  SaveToStrings(lines);
  SaveTextFileUtf8(FileName, lines, TByteOrderMark::With);
}

void SaveListToSections(const TRTTIPersistentIniListBase& List, QStringList& ts, const QString& ALeft,
                        const QString& ARight) {
  TSectionFileManager sections;
  sections.SetBrackets(ALeft, ARight);
  for (int i = 0; i < List.Count(); ++i) {
    const TRTTIPersistentIni* item = List.ItemAt(i);
    QStringList lines;
    item->SerializeToStrings(*item, lines);
    sections.AddSection(QString::number(i), lines);
  }
  sections.SaveToStrings(ts);
}

// The item AddNew returns is filled but not freed here; it stays with whoever supplied it. Items
// made before an exception are not taken back.
void LoadListFromSections(const QStringList& ts, const QString& ALeft, const QString& ARight,
                          const std::function<TRTTIPersistentIni*()>& AddNew) {
  ForEachNumberedSection(ts, ALeft, ARight, [&](const QStringList& Lines) {
    TRTTIPersistentIni* item = AddNew();
    item->DeserializeFromStrings(*item, Lines);
  });
}

void ForEachNumberedSection(const QStringList& ts, const QString& ALeft, const QString& ARight,
                            const std::function<void(const QStringList&)>& Apply) {
  // Must outlive the loop below, whose Lines point into it. Sections "10", "2" and "x" call Apply
  // for "2", then "10"; "x" is passed over.
  TSectionFileManager sections;
  sections.SetBrackets(ALeft, ARight);
  sections.LoadFromStrings(ts);
  // By number, not in file order.
  for (const TSectionFileManager::TNumbered& section : sections.NumberedSections()) Apply(*section.Lines);
}
