/*
 * Keeps a list of file entries in step with a folder listing, merged in by AddFiles, and with the
 * list's own file. LoadFile and the save methods share FKnown, the bytes last known to be in the
 * file, and FSyncedCount, the change count that goes with them. A save runs Snapshot, AskSave,
 * TKnownFileBytes::Write and SaveEnded in that order; SaveIfChanged does all four in one call.
 */
#include "explorer/explorerfilelist.h"

#include <QFileInfo>
#include <QSet>

#include "explorer/explorerpath.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"

TExplorerFileListBase::~TExplorerFileListBase() = default;

bool TExplorerFileListBase::IsTargetFile(const QString&) const { return true; }

int TExplorerFileListBase::IndexOfFileName(const QString& FileName) const {
  for (int i = FileCount() - 1; i >= 0; --i)
    if (FileAt(i)->FileName() == FileName) return i;
  return -1;
}

// Sets on both sides: a folder of thousands of files merges in linear time.
void TExplorerFileListBase::AddFiles(const QStringList& FileNames) {
  const QSet<QString> listed(FileNames.cbegin(), FileNames.cend());
  TRTTIPersistentIniListBase& store = Store();
  // Walking down from the end keeps the indexes still to be visited valid after each Delete.
  for (int i = store.Count() - 1; i >= 0; --i)
    if (!listed.contains(FileAt(i)->FileName())) store.Delete(i);
  QSet<QString> present;
  present.reserve(store.Count());
  for (int i = 0; i < store.Count(); ++i) present.insert(FileAt(i)->FileName());
  for (const QString& path : FileNames) {
    // Only new paths are put to IsTargetFile, so an entry already listed stays whatever it
    // answers. Added paths join the set too: a path that occurs twice in FileNames gets one entry.
    if (present.contains(path) || !IsTargetFile(path)) continue;
    TExplorerFileItem* entry = InsertFile(store.Count());
    entry->SetFileName(path);
    entry->SetName(EntryNameOf(path));
    present.insert(path);
  }
}

void TExplorerFileListBase::MoveEntriesToThread(QThread* Thread) {
  for (int i = 0; i < FileCount(); ++i) FileAt(i)->moveToThread(Thread);
}

bool TExplorerFileListBase::LoadFile() {
  TRTTIPersistentIniListBase& store = Store();
  store.Clear();
  // Drops the bytes of an earlier load first, so that neither failure below leaves them to be
  // compared with.
  FKnown.Read(QByteArray());
  if (!store.LoadFromFile()) {
    store.Clear();
    // Taken after Clear, so that emptying the list here does not itself count as a rearrangement.
    FSyncedCount = store.ChangeCount();
    return false;
  }
  FSyncedCount = store.ChangeCount();
  // What is on disk is kept as it is: a list unchanged since then writes
  // the same bytes and need not be written at all.
  try {
    // When this read fails the load still succeeds: the entries are already in the list, only the
    // bytes to compare with are missing.
    FKnown.Read(ReadWholeFile(store.Filename()));
  } catch (const EFileError&) {
  }
  return true;
}

QByteArray TExplorerListSnapshot::Bytes() const {
  QString text;
  QStringList lines;
  for (size_t i = 0; i < FEntries.size(); ++i) {
    lines.clear();
    FEntries[i].Values.WriteLines(lines);
    lines += FEntries[i].Kept;
    // Blocks are numbered by position from 0, so after the middle one of three entries is deleted
    // the rest are written as [0] and [1].
    text += u'[' + QString::number(i) + QLatin1String("]\r\n");
    for (const QString& line : lines) {
      text += line;
      text += QLatin1String("\r\n");
    }
  }
  return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

TExplorerListSnapshot TExplorerFileListBase::Snapshot() const {
  TExplorerListSnapshot snapshot;
  snapshot.FChangeCount = Store().ChangeCount();
  snapshot.FEntries.reserve(size_t(FileCount()));
  // Entries of one list are of one class: its keys are looked up once.
  const QMetaObject* keysOf = nullptr;
  QList<QMetaProperty> keys;
  for (int i = 0; i < FileCount(); ++i) {
    const TExplorerFileItem* entry = FileAt(i);
    if (entry->metaObject() != keysOf) {
      keysOf = entry->metaObject();
      keys = StoredProperties(*keysOf);
    }
    snapshot.FEntries.push_back({TStoredValues::Of(*entry, keys), entry->ForeignLines()});
  }
  return snapshot;
}

// ChangeCount must be the snapshot's, not the current one: an entry added while a worker was
// writing then leaves the counts different, and EntriesRearranged stays true.
void TExplorerFileListBase::SaveEnded(const TKnownFileBytes::TSave& Save, TKnownFileBytes::TOutcome Outcome,
                                      quint64 ChangeCount, QByteArray Bytes) {
  // Only the last save asked puts the list in step with its file.
  if (FKnown.Ended(Save, Outcome, std::move(Bytes))) FSyncedCount = ChangeCount;
}

bool TExplorerFileListBase::SaveIfChanged() {
  const QString file = Store().Filename();
  if (file.isEmpty()) return false;
  const TExplorerListSnapshot taken = Snapshot();
  QByteArray bytes = taken.Bytes();
  const TKnownFileBytes::TSave save = AskSave();
  const TKnownFileBytes::TOutcome outcome = TKnownFileBytes::Write(save, bytes);
  SaveEnded(save, outcome, taken.ChangeCount(), std::move(bytes));
  return outcome == TKnownFileBytes::TOutcome::Written;
}
