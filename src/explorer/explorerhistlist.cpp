/*
 * Maintains a short folder history, newest first and without duplicates. AddHist replaces the
 * folder's entry with a fresh one on top, prunes and saves; LoadFromFile applies the same rules to
 * what the file held. IndexOfFolderName normalises only its argument and relies on the stored
 * names being normal already.
 */
#include "explorer/explorerhistlist.h"

#include <QFileInfo>
#include <QSet>

#include "explorer/explorerpath.h"

TExplorerHistItem* TExplorerHistList::AddHist(const QString& FolderName) {
  const QString folder = NormalFolderPath(FolderName);
  const int found = IndexOfFolderName(folder);
  // The old entry goes with its name, so a renamed folder is shown by its last path part again.
  if (found >= 0) Delete(found);
  TExplorerHistItem* added = InsertNew(0);
  added->SetFolderName(folder);
  added->SetName(LastPathPart(folder));
  added->SetStyle(int(DetectFolderStyle(folder)));
  // Missing folders go before the list is cut to kMaxCount, so they cost no existing folder its
  // place.
  for (int i = Count() - 1; i >= 0; --i) {
    const QString name = Items(i)->FolderName();
    if (name.isEmpty() || !QFileInfo(name).isDir()) {
      // Delete frees the entry, so the pointer to return is cleared first. An empty FolderName
      // ends here too.
      if (Items(i) == added) added = nullptr;
      Delete(i);
    }
  }
  while (Count() > kMaxCount) Delete(Count() - 1);
  SaveToFile();
  return added;
}

void TExplorerHistList::DeleteHist(int Index) {
  if (Index >= 0 && Index < Count()) Delete(Index);
}

int TExplorerHistList::IndexOfFolderName(const QString& FolderName) const {
  const QString folder = NormalFolderPath(FolderName);
  if (folder.isEmpty()) return -1;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->FolderName() == folder) return i;
  return -1;
}

int TExplorerHistList::IndexOfStyle(int Style) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Style() == Style) return i;
  return -1;
}

bool TExplorerHistList::LoadFromFile() {
  if (!TRTTIPersistentIniList<TExplorerHistItem>::LoadFromFile()) return false;
  // One pass: deleting entry by entry moves the rest of the list each time,
  // which a file of many thousand entries turns into minutes.
  QSet<QString> seen;
  KeepItems([&](TRTTIPersistentIni* Item) {
    // The set gains one folder per kept entry, so its size is the number kept so far.
    if (seen.size() >= kMaxCount) return false;
    auto* item = static_cast<TExplorerHistItem*>(Item);
    const QString folder = NormalFolderPath(item->FolderName());
    if (folder.isEmpty() || seen.contains(folder)) return false;
    seen.insert(folder);
    item->SetFolderName(folder);
    return true;
  });
  return true;
}
