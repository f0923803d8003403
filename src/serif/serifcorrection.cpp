#include "serif/serifcorrection.h"

#include "serif/aviutl2serif.h"
#include "serif/serifsceneitem.h"

void TSerifCorrection::Clear() {
  FLines.clear();
  FCopies.Clear();
}

void TSerifCorrection::ViewList(TSerifSceneList& Scenes, TAviUtl2Serif& Serif) {
  Clear();
  for (TSerifSceneItem* scene : Scenes)
    for (TSerifSceneMsgItem* msg : scene->Msgs()) {
      if (!msg->IsOutput() || !Serif.SerifObjectExists(*msg)) continue;
      // A line whose placed text was changed in the editor is the editor's
      // now: writing ours over it would lose that change.
      if (Serif.GetSerifText(msg->Layer(), msg->FrameStart()) != msg->Voice()) continue;
      FLines.append(msg);
      FCopies.AddNew()->Assign(msg);
    }
}

TSerifSceneMsgItem* TSerifCorrection::Copies(int Index) const {
  return Index >= 0 && Index < FCopies.Count() ? FCopies.GetMsgs(Index) : nullptr;
}

bool TSerifCorrection::WriteBack(int Index, TAviUtl2Serif& Serif) {
  TSerifSceneMsgItem* line = Lines(Index);
  TSerifSceneMsgItem* copy = Copies(Index);
  if (!line || !copy) return false;
  copy->Assign(line);
  return Serif.SetSerifText(line->Layer(), line->FrameStart(), line->Voice());
}
