/*
 * Keeps a per-thread tally of the sections and items read while a budget object lives, and throws
 * once the tally or a single parse passes the limit.
 */
#include "persistence/storeditemlimit.h"

#include <algorithm>

namespace {

struct TBudget {
  bool Active = false;
  QString FileName;
  qsizetype Limit = kMaxStoredItems;
  qsizetype Used = 0;
};

thread_local TBudget GBudget;

}  // namespace

TStoredItemBudget::TStoredItemBudget(const QString& FileName, qsizetype Limit) : FOwner(!GBudget.Active) {
  if (FOwner) GBudget = TBudget{true, FileName, Limit, 0};
}

TStoredItemBudget::~TStoredItemBudget() {
  // A nested budget must leave the tally alone, as the outer one still counts on it.
  if (FOwner) GBudget = TBudget();
}

namespace {

bool IsBracket(QChar C) { return C == u'[' || C == u'{' || C == u'(' || C == u'<'; }

}  // namespace

qsizetype CountHeaderLines(QStringView Text) {
  qsizetype headers = 0;
  bool lineStart = true;
  for (QChar c : Text) {
    if (c == u'\r' || c == u'\n') {
      lineStart = true;
    } else if (lineStart && c.unicode() > 0x20) {
      // Only a line's first non-blank character counts: "  [a][b]" adds one, "x[a]" none.
      headers += IsBracket(c);
      lineStart = false;
    }
  }
  return headers;
}

// A Count of 0 leaves the budget's tally unchanged, so parsing the same text later does not count
// it twice.
void CheckStoredText(QStringView Text) { CountStoredItems(0, CountHeaderLines(Text)); }

void CountStoredItems(qsizetype Count, qsizetype InParse) {
  qsizetype limit = kMaxStoredItems, used = InParse;
  if (GBudget.Active) {
    GBudget.Used += Count;
    // A budget can lower the limit but not raise it: 600000 still stops at 500000.
    limit = std::min(limit, GBudget.Limit);
    used = std::max(used, GBudget.Used);
  }
  if (used <= limit) return;
  const QString what = GBudget.FileName.isEmpty() ? QStringLiteral("保存されたテキスト")
                                                  : QStringLiteral("「%1」").arg(GBudget.FileName);
  throw EStoredFileLimitError(
      QStringLiteral(
          "%1はセクションと項目が %2 を超えています。ツールが書く量よりはるかに多いため、読み込みません")
          .arg(what)
          .arg(limit));
}
