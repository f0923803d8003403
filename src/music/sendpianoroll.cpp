/*
 * Builds an alias object from a piano-roll document and sends it on through SendMusicAlias, which
 * gets the filling step as a callback.
 */
#include "music/sendpianoroll.h"

#include "host/alias/aliasmanager.h"
#include "host/alias/aliasmanagerinputbase.h"
#include "music/aliasmanagerfilterpianoroll.h"
#include "music/musicpianoroll.h"
#include "music/sendmusicalias.h"

void FillPianoRollAlias(TAliasManager& Manager, const TMusicPianoRoll& PianoRoll) {
  TAliasManagerInputBase* base = Manager.AddBase();
  base->SetWidth(PianoRoll.Width());
  base->SetHeight(PianoRoll.Height());
  base->SetMaxSec(PianoRoll.MaxSec());
  base->SetRate(30);
  base->SetScale(1);
  base->SetCaption(QStringLiteral("ピアノロール"));
  // The filter is given the document's address, so the document must outlive the filter's use of
  // it.
  AddPianoRoll(*base)->PianoRoll = &PianoRoll;
}

QString SendPianoRoll(const TMusicPianoRoll& PianoRoll, int Layer, TPianoRollSendTarget Target) {
  return SendMusicAlias(Layer, Target == TPianoRollSendTarget::Editor,
                        [&](TAliasManager& Manager) { FillPianoRollAlias(Manager, PianoRoll); });
}
