#include "explorer/explorerfilelist.h"

#include <QFileInfo>
#include <QSet>

#include "explorer/explorerpath.h"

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

bool TExplorerFileListBase::LoadFile() {
  TRTTIPersistentIniListBase& store = Store();
  store.Clear();
  FSaved = false;
  FSavedText.clear();
  if (!store.LoadFromFile()) {
    store.Clear();
    return false;
  }
  FSavedText = store.SerializeToText();
  FSaved = true;
  return true;
}

bool TExplorerFileListBase::SaveIfChanged() {
  TRTTIPersistentIniListBase& store = Store();
  if (store.Filename().isEmpty()) return false;
  QString text = store.SerializeToText();
  if (FSaved && text == FSavedText && QFileInfo::exists(store.Filename())) return false;
  store.SaveToFile();
  FSavedText = std::move(text);
  FSaved = true;
  return true;
}
