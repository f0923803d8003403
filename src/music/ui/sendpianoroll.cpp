/*
 * Builds a one-object alias from a piano roll in the shared alias writer and delivers it to a
 * file, whose name is returned, or straight into the editor, where the result is an empty string.
 */
#include "music/ui/sendpianoroll.h"

#include "host/alias/aliasmanager.h"
#include "host/alias/aliasmanagerinputbase.h"
#include "host/editorlink.h"
#include "music/aliasmanagerfilterpianoroll.h"
#include "music/musicpianoroll.h"
#include "persistence/exception.h"

void FillPianoRollAlias(TAliasManager& Manager, const TMusicPianoRoll& PianoRoll) {
  TAliasManagerInputBase* base = Manager.AddBase();
  base->SetWidth(PianoRoll.Width());
  base->SetHeight(PianoRoll.Height());
  base->SetMaxSec(PianoRoll.MaxSec());
  base->SetRate(30);
  base->SetScale(1);
  base->SetCaption(QStringLiteral("ピアノロール"));
  // Only the address is stored: PianoRoll must outlive the save that follows the fill.
  AddPianoRoll(*base)->PianoRoll = &PianoRoll;
}

QString SendPianoRoll(const TMusicPianoRoll& PianoRoll, int Layer, TPianoRollSendTarget Target) {
  // The layer matters to the editor alone; for a file a negative one is accepted.
  if (Target == TPianoRollSendTarget::Editor && Layer < 0) return QString();
  if (!GAliasManager) throw Exception(QStringLiteral("The alias writer has not been made"));
  TAliasManager& manager = *GAliasManager;
  // The manager is shared, so objects of an earlier send are dropped first.
  manager.Clear();
  FillPianoRollAlias(manager, PianoRoll);
  if (Target == TPianoRollSendTarget::File) {
    manager.SaveToAlias();
    return manager.FileName();
  }
  // The object starts one frame after the cursor; the editor takes the same
  // number as its fourth argument.
  const int frame = GetCursorFrame() + 1;
  CreateAliasObject(frame, frame, Layer, manager.SaveToText());
  return QString();
}
