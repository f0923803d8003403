/*
 * Keeps the message and bytes of each failed save under its cleaned path, guarded by one lock, and
 * announces when entries are set or dropped. FLock is not recursive, so Changed is emitted and
 * files are written only after its release; a directly connected receiver calling Entries would
 * otherwise deadlock.
 */
#include "persistence/savefailures.h"

#include <QDir>
#include <QMutexLocker>
#include <vector>

#include "persistence/exception.h"
#include "persistence/textfile.h"

namespace {

// One file has one entry however its path was spelt.
QString Key(const QString& FileName) { return QDir::cleanPath(FileName); }

}  // namespace

TSaveFailures& TSaveFailures::Instance() {
  static TSaveFailures* instance = new TSaveFailures;  // lives as long as the process
  return *instance;
}

void TSaveFailures::Failed(const QString& FileName, const QString& Message, const QByteArray& Bytes) {
  {
    QMutexLocker lock(&FLock);
    FEntries[Key(FileName)] = TEntry{Message, Bytes};
  }
  emit Changed();
}

void TSaveFailures::Saved(const QString& FileName) {
  {
    QMutexLocker lock(&FLock);
    // Success for a file without an entry changes nothing, so no signal goes out.
    if (FEntries.erase(Key(FileName)) == 0) return;
  }
  emit Changed();
}

QList<TSaveFailure> TSaveFailures::Entries(const TSaveFailureOwner& Owner) const {
  // Owner runs while FLock is held, here and in Retry and Forget, so it must not call back into
  // this object.
  QMutexLocker lock(&FLock);
  QList<TSaveFailure> entries;
  for (const auto& [file, entry] : FEntries)
    if (!Owner || Owner(file)) entries.append(TSaveFailure{file, entry.Message});
  return entries;
}

bool TSaveFailures::Retry(const TSaveFailureOwner& Owner) {
  // Copied out because each write may alter FEntries.
  std::vector<std::pair<QString, QByteArray>> again;
  {
    QMutexLocker lock(&FLock);
    for (const auto& [file, entry] : FEntries)
      if (!Owner || Owner(file)) again.emplace_back(file, entry.Bytes);
  }
  // The writer records each result itself: a success clears the entry, a
  // failure replaces its reason.
  for (const auto& [file, bytes] : again) {
    // One file that fails again must not keep the others from being tried.
    try {
      SaveWholeFile(file, bytes);
    } catch (const Exception&) {
    }
  }
  return Entries(Owner).isEmpty();
}

void TSaveFailures::Forget(const TSaveFailureOwner& Owner) {
  bool dropped = false;
  {
    QMutexLocker lock(&FLock);
    for (auto it = FEntries.begin(); it != FEntries.end();) {
      if (!Owner || Owner(it->first)) {
        it = FEntries.erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
  }
  if (dropped) emit Changed();
}
