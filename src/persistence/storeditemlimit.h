#pragma once

#include <QString>

#include "persistence/exception.h"

// A stored file holds more sections or list items than any file the tools
// write: reading it would take gigabytes. Nothing of it is read.
PLENVIK_DECLARE_EXCEPTION(EStoredFileLimitError, EFileError)

// Sections and list items one stored file may hold, all levels of a nested
// section file together. Generous: a song of 100,000 notes (35 minutes on 16
// tracks) makes a piano roll of 100,000 sections and a song text file of
// about 130,000; the tools' other files hold hundreds. At about 1.3 KB an
// item while it is read, the largest file takes some 650 MB.
inline constexpr qsizetype kMaxStoredItems = 500000;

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

// The lines of Text whose first character after blanks is a bracket ("[",
// "{", "(" or "<"): every section of a section file at every level, and every
// block of a list, has one, while property lines never do.
qsizetype CountHeaderLines(QStringView Text);
// Refuses, before anything is made of it, a stored text whose header lines
// alone pass the limit (CountStoredItems with nothing counted yet).
void CheckStoredText(QStringView Text);

// Counts Count more sections or items of the text being read, of which the
// current parse has now read InParse; EStoredFileLimitError naming the file
// (when a budget names one) once a limit is passed.
void CountStoredItems(qsizetype Count, qsizetype InParse);
