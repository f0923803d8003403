#pragma once

#include <QString>

#include "persistence/projectmanager.h"

// One dialogue project: its name and its folder inside the tool's folder.
class TSerifProjectItem : public TProjectInfo {
  Q_OBJECT
 public:
  using TProjectInfo::TProjectInfo;
};

// The dialogue projects, listed in "SerifProject.Ini" in the tool's folder
// ("Serif" of the data folder). User-interface thread only.
class TSerifProjectList : public TProjectManager<TSerifProjectItem> {
 public:
  // Reads SerifFolder + "SerifProject.Ini" when it exists.
  explicit TSerifProjectList(const QString& SerifFolder);

  // A copied project starts with the same cast, watchers and settings and no
  // scenes: "Charas.ini", "Watchers.ini" and "Config.ini" are copied from
  // OldItem's folder into NewItem's (made when missing), replacing what is
  // there. A file that cannot be copied is skipped; the others still are.
  // Nothing is copied for a folder name that is not one plain name.
  void ProjectCopy(TSerifProjectItem* NewItem, TSerifProjectItem* OldItem) override;
};
