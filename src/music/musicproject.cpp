/*
 * Ties each music project to its song text file and its own folder, and carries both the song
 * reference and the per-project files over when a project is copied. Every folder path is built by
 * ProjectFolderOf, whose empty result stops the file copy.
 */
#include "music/musicproject.h"

#include "music/songmusicfile.h"
#include "persistence/entryname.h"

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
  // The music file name is already taken over by now, so it stays copied even when a folder is
  // unusable or both items share one.
  const QString from = ProjectFolderOf(*OldItem);
  const QString to = ProjectFolderOf(*NewItem);
  if (from.isEmpty() || to.isEmpty() || from == to) return;
  ProjectFolders::CopyFiles(from, to, MusicProjectFiles());
}
