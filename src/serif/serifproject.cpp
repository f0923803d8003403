#include "serif/serifproject.h"

#include "persistence/projectmanager.h"

std::unique_ptr<TSerifProject> TSerifProject::Open(const QString& Folder) {
  std::unique_ptr<TSerifProject> project(new TSerifProject);
  ProjectFolders::RequireFolder(Folder);
  project->FFolder = ProjectFolders::WithDelimiter(Folder);
  const QString folder = project->FFolder;
  // The scene file first: it is the one whose failure stops the opening.
  project->FScenes.SetFilename(folder + kSerifSceneFile);
  project->FScenes.LoadFromFile();
  project->FCharas.SetFilename(folder + kSerifCharasFile);
  project->FCharas.LoadFromFile();
  project->FWatchers.SetFilename(folder + kSerifWatchersFile);
  project->FWatchers.LoadFromFile();
  if (project->FWatchers.Count() == 0) project->FWatchers.AddNew()->SetName(kSerifDefaultWatcherName);
  project->FConfig.SetFilename(folder + kSerifConfigFile);
  project->FConfig.LoadFromFile();
  return project;
}
