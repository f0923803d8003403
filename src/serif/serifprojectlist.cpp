#include "serif/serifprojectlist.h"

#include "persistence/entryname.h"
#include "serif/serifproject.h"

TSerifProjectList::TSerifProjectList(const QString& SerifFolder)
    : TProjectManager<TSerifProjectItem>(SerifFolder, kSerifProjectListFile) {}

void TSerifProjectList::ProjectCopy(TSerifProjectItem* NewItem, TSerifProjectItem* OldItem) {
  if (!NewItem || !OldItem || !IsPlainEntryName(NewItem->FolderName()) ||
      !IsPlainEntryName(OldItem->FolderName()))
    return;
  if (ProjectFolder().isEmpty()) return;  // no data folder, no project folders
  const QString from = ProjectFolder() + OldItem->FolderName() + u'/';
  const QString to = ProjectFolder() + NewItem->FolderName() + u'/';
  // The scenes and the voice files stay with the old project.
  ProjectFolders::CopyFiles(from, to, {kSerifCharasFile, kSerifWatchersFile, kSerifConfigFile});
}
