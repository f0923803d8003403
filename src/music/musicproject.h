#pragma once

#include <QString>
#include <QStringList>

#include "persistence/projectmanager.h"

// The music tool's folder in the data folder and its project list file (the
// list file's name is spelled with the "f": users' existing lists have it).
inline const QString kMusicFolderName = QStringLiteral("Music");
inline const QString kMusicProjectListFile = QStringLiteral("MusicfProject.Ini");
// The files a music project keeps in its own folder.
inline const QString kMusicLipSyncFile = QStringLiteral("LipSync.Ini");
inline const QString kMusicAliasSyncFile = QStringLiteral("AliasSync.Ini");
inline const QString kMusicLyricTelopFile = QStringLiteral("LyricTelopData.Ini");
inline const QString kMusicPianoRollFile = QStringLiteral("PianoRoll.Ini");
// The song track the lyric captions were last synced to.
inline const QString kMusicLyricTelopTrackFile = QStringLiteral("LyricTelopTrack.Ini");

// The per-project files, in the order a project copy takes them.
QStringList MusicProjectFiles();

// One music project: a music file of the user and a folder of its own under
// the tool's folder. Stored keys: MusicFileName, then ProjectName and FolderName.
class TMusicProjectItem : public TProjectInfo {
  Q_OBJECT
  Q_PROPERTY(QString MusicFileName READ MusicFileName WRITE SetMusicFileName)
  RTTI_FIELD(QString, MusicFileName, QString())
 public:
  using TProjectInfo::TProjectInfo;

  // The song text file written beside the music file: its name with the
  // extension replaced by ".ini" ("" without a music file).
  QString GetMusicIniFile() const;
};

// The music projects, listed in "MusicfProject.Ini" in the tool's folder.
// User-interface thread only.
class TMusicProjectList : public TProjectManager<TMusicProjectItem> {
 public:
  // Reads MusicFolder + "MusicfProject.Ini" when it exists.
  explicit TMusicProjectList(const QString& MusicFolder);

  // A project's folder with a trailing "/"; "" when the project names no
  // folder of its own (empty, "..", a path) or there is no tool folder, so
  // that no caller reads or writes outside the tool's folder.
  QString ProjectFolderOf(const TMusicProjectItem& Project) const;

  // A copied project is the same song with the same settings: it names
  // OldItem's music file (the list file is saved again when that changed
  // it), and every per-project file of OldItem's folder (MusicProjectFiles)
  // is copied into NewItem's folder, made when missing, replacing what is
  // there. A missing source file is skipped; a file that cannot be copied
  // is reported to the debug output and the others are still copied.
  void ProjectCopy(TMusicProjectItem* NewItem, TMusicProjectItem* OldItem) override;
};
