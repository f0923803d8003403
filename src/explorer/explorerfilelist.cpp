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
  for (int i = store.Count() - 1; i >= 0; --i)
    if (!listed.contains(FileAt(i)->FileName())) store.Delete(i);
  QSet<QString> present;
  present.reserve(store.Count());
  for (int i = 0; i < store.Count(); ++i) present.insert(FileAt(i)->FileName());
  for (const QString& path : FileNames) {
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
  FFileBytes.clear();
  if (!store.LoadFromFile()) {
    store.Clear();
    FSyncedCount = store.ChangeCount();
    return false;
  }
  FSyncedCount = store.ChangeCount();
  // What is on disk is kept as it is: a list unchanged since then writes
  // the same bytes and need not be written at all.
  try {
    FFileBytes = ReadWholeFile(store.Filename());
  } catch (const EFileError&) {
  }
  return true;
}

bool TExplorerFileListBase::SaveIfChanged() {
  const QString file = Store().Filename();
  if (file.isEmpty()) return false;
  const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + Store().SerializeToText().toUtf8();
  if (bytes == FFileBytes && QFileInfo::exists(file)) {
    FSyncedCount = Store().ChangeCount();
    return false;
  }
  SaveWholeFile(file, bytes);
  FFileBytes = bytes;
  FSyncedCount = Store().ChangeCount();
  return true;
}
