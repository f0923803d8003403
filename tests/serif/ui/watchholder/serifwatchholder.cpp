// A second program on a dialogue project, for the tests of the watch's lock:
// opens the project, watches its first watcher's folder and imports into its
// first scene until it is killed. Prints "watching" once its watchers run,
// or "refused" when another program holds the project.
//
//   serif_watch_holder <project folder>
#include <QCoreApplication>
#include <cstdio>

#include "serif/serifinflow.h"
#include "serif/serifproject.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: serif_watch_holder <project folder>\n");
    return 2;
  }
  std::unique_ptr<TSerifProject> project = TSerifProject::Open(QString::fromLocal8Bit(argv[1]));
  if (project->Scenes().Count() == 0) return 2;
  TSerifInflow route;
  route.HasTarget = [] { return true; };
  route.OnLines = [&](const TSerifSceneMsgList& Msgs) {
    for (const TSerifSceneMsgItem* msg : Msgs) project->Scenes().GetScenes(0)->Msgs().AddNew()->Assign(msg);
  };
  route.SetProject(project.get());
  route.SetWatchState(1);
  std::printf("%s\n", project->Watchers().RunningCount() > 0 ? "watching" : "refused");
  std::fflush(stdout);
  const int result = QCoreApplication::exec();
  route.SetProject(nullptr);
  return result;
}
