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
  if (FOwner) GBudget = TBudget();
}

void CountStoredItems(qsizetype Count, qsizetype InParse) {
  qsizetype limit = kMaxStoredItems, used = InParse;
  if (GBudget.Active) {
    GBudget.Used += Count;
    limit = std::min(limit, GBudget.Limit);
    used = std::max(used, GBudget.Used);
  }
  if (used <= limit) return;
  const QString what = GBudget.FileName.isEmpty() ? QStringLiteral("The stored text")
                                                  : QStringLiteral("The file \"%1\"").arg(GBudget.FileName);
  throw EStoredFileLimitError(
      QStringLiteral("%1 holds more than %2 sections and items, far more than the tools ever write; it is not read.")
          .arg(what)
          .arg(limit));
}
