#include "music/musicproject.h"

#include <QDir>
#include <QFileInfo>

#include "music/songmusicfile.h"
#include "persistence/debugoutput.h"
#include "persistence/entryname.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"

QStringList MusicProjectFiles() {
  return {kMusicLipSyncFile, kMusicAliasSyncFile, kMusicLyricTelopFile, kMusicPianoRollFile,
          kMusicLyricTelopTrackFile};
}

QString TMusicProjectItem::GetMusicIniFile() const {
  return MusicFileName().isEmpty() ? QString() : SongTextFileName(MusicFileName());
}

TMusicProjectList::TMusicProjectList(const QString& MusicFolder)
    : TProjectManager<TMusicProjectItem>(MusicFolder, kMusicProjectListFile) {}

QString TMusicProjectList::ProjectFolderOf(const TMusicProjectItem& Project) const {
  if (ProjectFolder().isEmpty() || !IsPlainEntryName(Project.FolderName())) return QString();
  return ProjectFolder() + Project.FolderName() + u'/';
}

void TMusicProjectList::ProjectCopy(TMusicProjectItem* NewItem, TMusicProjectItem* OldItem) {
  if (!NewItem || !OldItem || NewItem == OldItem) return;
  if (NewItem->MusicFileName() != OldItem->MusicFileName()) {
    NewItem->SetMusicFileName(OldItem->MusicFileName());
    // The list box saved the list before asking for the copy.
    if (!Filename().isEmpty()) SaveToFile();
  }
  const QString from = ProjectFolderOf(*OldItem);
  const QString to = ProjectFolderOf(*NewItem);
  if (from.isEmpty() || to.isEmpty() || from == to || !QFileInfo(from).isDir()) return;
  for (const QString& name : MusicProjectFiles()) {
    if (!QFileInfo(from + name).isFile()) continue;
    try {
      QDir().mkpath(to);
      SaveWholeFile(to + name, ReadWholeFile(from + name));
    } catch (const Exception& e) {
      OutputDebugText(QStringLiteral("Project copy: ") + e.Message());
    }
  }
}
