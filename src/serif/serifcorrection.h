#pragma once

#include <QList>

#include "serif/serifscenemsgitem.h"

class TAviUtl2Serif;
class TSerifSceneList;

// The lines the correction page lists: every sent line of a project whose
// serif-input object is still where it was placed and still shows the line's
// text. The listed lines are the project's own (not owned); beside each the
// list keeps a copy as it was last written to the editor. User-interface
// thread only.
class TSerifCorrection {
 public:
  // Rebuilds the list from every scene's lines, in order, asking the editor
  // through Serif for each line recorded as placed.
  void ViewList(TSerifSceneList& Scenes, TAviUtl2Serif& Serif);
  void Clear();

  int Count() const { return int(FLines.size()); }
  // The project's line at Index; null outside the list.
  TSerifSceneMsgItem* Lines(int Index) const { return FLines.value(Index); }
  // The copy beside it; null outside the list.
  TSerifSceneMsgItem* Copies(int Index) const;

  // Takes the project's line at Index into its copy and writes its Voice into
  // the placed object. False outside the list or when the object is gone.
  bool WriteBack(int Index, TAviUtl2Serif& Serif);

 private:
  QList<TSerifSceneMsgItem*> FLines;
  TSerifSceneMsgList FCopies;
};
