#pragma once

#include <QString>
#include <QThread>
#include <memory>

#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifsceneitem.h"
#include "serif/serifwatcheritem.h"

// Names of the dialogue tool's files. The tool keeps them in its folder
// ("Serif" of the data folder) and in one folder per project inside it.
inline const QString kSerifFolderName = QStringLiteral("Serif");
inline const QString kSerifProjectListFile = QStringLiteral("SerifProject.Ini");
inline const QString kSerifScenarioCharaFile = QStringLiteral("ScenarioChara.ini");
inline const QString kSerifScenarioMsgFile = QStringLiteral("ScenarioMsg.ini");
inline const QString kSerifSceneFile = QStringLiteral("Scene.ini");
inline const QString kSerifCharasFile = QStringLiteral("Charas.ini");
inline const QString kSerifWatchersFile = QStringLiteral("Watchers.ini");
inline const QString kSerifConfigFile = QStringLiteral("Config.ini");
// The watcher a project gets when its watcher list is empty.
inline const QString kSerifDefaultWatcherName = QStringLiteral("音声合成ソフト");

// The model of one open project: its scenes, cast, watchers and settings,
// each with its file name in the project folder set, so that a change is
// saved with the object's own SaveToFile. Owned by the window that opened
// it; user-interface thread only.
class TSerifProject {
 public:
  // Reads the project's four files from Folder into new objects; a missing
  // file leaves its object at its defaults, and an empty watcher list gets
  // one watcher named kSerifDefaultWatcherName. A "Scene.ini" that cannot be
  // read raises EEncodingError or EFileError, so the caller keeps the
  // project it has and nothing is ever written over the unreadable file.
  // ENoDataFolderError for an empty Folder.
  static std::unique_ptr<TSerifProject> Open(const QString& Folder);
  // The same with the scenes read before by ReadScenes (on any thread, and
  // handed to this one): only the other three files are read here.
  static std::unique_ptr<TSerifProject> Open(const QString& Folder, std::unique_ptr<TSerifSceneList> Scenes);
  // Reads Folder's "Scene.ini" as Open does, on the calling thread, and
  // hands the scenes to Target's thread. The same errors as Open.
  static std::unique_ptr<TSerifSceneList> ReadScenes(const QString& Folder, QThread* Target);

  TSerifProject(const TSerifProject&) = delete;
  TSerifProject& operator=(const TSerifProject&) = delete;

  // The project folder with a trailing "/".
  QString Folder() const { return FFolder; }
  TSerifSceneList& Scenes() { return *FScenes; }
  // Takes the scenes out of a project that is going, so that they can be
  // written after it; Scenes must not be called afterwards.
  std::unique_ptr<TSerifSceneList> TakeScenes() { return std::move(FScenes); }
  TSerifCharaList& Charas() { return FCharas; }
  TSerifWatcherList& Watchers() { return FWatchers; }
  TSerifConfigItem& Config() { return FConfig; }

 private:
  TSerifProject() = default;

  QString FFolder;
  std::unique_ptr<TSerifSceneList> FScenes;
  TSerifCharaList FCharas;
  TSerifWatcherList FWatchers;
  TSerifConfigItem FConfig;
};
