#pragma once

#include <QString>

#include "persistence/exception.h"

// A stored file holds more sections or list items than any file the tools
// write: reading it would take gigabytes. Nothing of it is read.
PLENVIK_DECLARE_EXCEPTION(EStoredFileLimitError, EFileError)

// Sections and list items one stored file may hold, all levels of a nested
// section file together. Generous: a song of 100,000 notes is 200,000 (a
// section and an item per note); the tools' other files hold hundreds.
inline constexpr qsizetype kMaxStoredItems = 1000000;

// While alive, every section parsed on this thread counts against one budget
// of Limit items for the file FileName, so that the nested levels of a
// section file cannot each stay under the limit and still sum to millions.
// A budget made while another is alive on the thread adds nothing: the
// outer file's budget counts. Without a budget each parse counts on its own
// against kMaxStoredItems.
class TStoredItemBudget {
 public:
  explicit TStoredItemBudget(const QString& FileName, qsizetype Limit = kMaxStoredItems);
  ~TStoredItemBudget();
  TStoredItemBudget(const TStoredItemBudget&) = delete;
  TStoredItemBudget& operator=(const TStoredItemBudget&) = delete;

 private:
  bool FOwner;
};

// Counts Count more sections or items of the text being read, of which the
// current parse has now read InParse; EStoredFileLimitError naming the file
// (when a budget names one) once a limit is passed.
void CountStoredItems(qsizetype Count, qsizetype InParse);
