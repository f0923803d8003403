#include "serif/serifprojectlist.h"

#include <QDir>
#include <QFileInfo>

#include "persistence/debugoutput.h"
#include "persistence/entryname.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"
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
  if (!QFileInfo(from).isDir()) return;
  // The scenes and the voice files stay with the old project.
  for (const QString& name : {kSerifCharasFile, kSerifWatchersFile, kSerifConfigFile}) {
    if (!QFileInfo::exists(from + name)) continue;
    try {
      QDir().mkpath(to);
      SaveWholeFile(to + name, ReadWholeFile(from + name));
    } catch (const Exception& e) {
      OutputDebugText(QStringLiteral("Project copy: ") + e.Message());
    }
  }
}
