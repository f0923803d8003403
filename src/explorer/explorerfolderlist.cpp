/*
 * Finds folders in the table and gives each a list file name of its own. FindOrAddFolder
 * normalises the path, finds or appends the entry, has FreshListFileName replace an unusable file
 * name, and saves only after a change. Lookups compare text exactly, so LoadFromFile normalises
 * the stored names to match.
 */
#include "explorer/explorerfolderlist.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "explorer/explorerpath.h"
#include "persistence/timestamp.h"

bool IsEntryListFileName(const QString& Name) {
  static const QRegularExpression form(QStringLiteral("^[0-9]{17}\\.Ini$"));
  return form.match(Name).hasMatch();
}

int TExplorerFolderList::IndexOfFolderName(const QString& FolderName) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->FolderName() == FolderName) return i;
  return -1;
}

QString TExplorerFolderList::FreshListFileName(const QDateTime& Now) const {
  const QString folder = QFileInfo(Filename()).path() + u'/';
  return MakeTimeStampName(kTimeStampFormat, Now, QStringLiteral(".Ini"), [&](const QString& Name) {
    for (const TExplorerFolderItem* item : *this)
      if (item->FileName() == Name) return true;
    // A table without a file name has no folder to look in; then only the entries' own names count
    // as taken.
    return !Filename().isEmpty() && QFileInfo::exists(folder + Name);
  });
}

TExplorerFolderItem* TExplorerFolderList::FindOrAddFolder(const QString& Folder, const QDateTime& Now) {
  const QString folder = NormalFolderPath(Folder);
  if (folder.isEmpty()) return nullptr;
  bool changed = false;
  int index = IndexOfFolderName(folder);
  if (index < 0) {
    TExplorerFolderItem* added = AddNew();
    added->SetFolderName(folder);
    added->SetName(LastPathPart(folder));
    index = Count() - 1;
    changed = true;
  }
  TExplorerFolderItem* item = Items(index);
  bool shared = false;
  // Only earlier entries are compared, so the first of two sharing a name keeps it and the later
  // one changes. A newly appended entry still has its empty default name, which fails the pattern
  // below, and so is named here as well.
  for (int i = 0; i < index && !shared; ++i) shared = Items(i)->FileName() == item->FileName();
  if (shared || !IsEntryListFileName(item->FileName())) {
    item->SetFileName(FreshListFileName(Now));
    changed = true;
  }
  if (changed) SaveToFile();
  return item;
}

bool TExplorerFolderList::LoadFromFile() {
  if (!TRTTIPersistentIniList<TExplorerFolderItem>::LoadFromFile()) return false;
  for (TExplorerFolderItem* item : *this) item->SetFolderName(NormalFolderPath(item->FolderName()));
  return true;
}
