/*
 * Builds a project model from its folder: the scenes can be read ahead on another thread, while
 * the cast, watchers and settings are read by the thread that calls Open.
 */
#include "serif/serifproject.h"

#include "persistence/projectmanager.h"

std::unique_ptr<TSerifSceneList> TSerifProject::ReadScenes(const QString& Folder, QThread* Target) {
  ProjectFolders::RequireFolder(Folder);
  auto scenes = std::make_unique<TSerifSceneList>();
  scenes->SetFilename(ProjectFolders::WithDelimiter(Folder) + kSerifSceneFile);
  scenes->LoadFromFile();
  // Comes last because the list belongs to Target's thread from here on; this thread only hands
  // the pointer over.
  scenes->MoveToThread(Target);
  return scenes;
}

std::unique_ptr<TSerifProject> TSerifProject::Open(const QString& Folder) {
  // The scene file first: it is the one whose failure stops the opening.
  std::unique_ptr<TSerifSceneList> scenes = ReadScenes(Folder, QThread::currentThread());
  return Open(Folder, std::move(scenes));
}

std::unique_ptr<TSerifProject> TSerifProject::Open(const QString& Folder,
                                                   std::unique_ptr<TSerifSceneList> Scenes) {
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<TSerifProject> project(new TSerifProject);
  ProjectFolders::RequireFolder(Folder);
  project->FFolder = ProjectFolders::WithDelimiter(Folder);
  const QString folder = project->FFolder;
  // Scenes must not be null, since Scenes() dereferences the pointer unchecked.
  project->FScenes = std::move(Scenes);
  project->FCharas.SetFilename(folder + kSerifCharasFile);
  project->FCharas.LoadFromFile();
  project->FWatchers.SetFilename(folder + kSerifWatchersFile);
  project->FWatchers.LoadFromFile();
  if (project->FWatchers.Count() == 0) project->FWatchers.AddNew()->SetName(kSerifDefaultWatcherName);
  project->FConfig.SetFilename(folder + kSerifConfigFile);
  project->FConfig.LoadFromFile();
  return project;
}
