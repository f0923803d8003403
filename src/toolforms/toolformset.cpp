/*
 * Stores a lambda in the Create member of seven global objects; no window is built until one of
 * them is called.
 */
#include "toolforms/toolformset.h"

#include "chara/ui/formchara.h"
#include "explorer/ui/formexplorer.h"
#include "host/ui/formdebug.h"
#include "host/ui/formtoolbar.h"
#include "host/ui/toolformclass.h"
#include "music/ui/formmusic.h"
#include "serif/ui/formserif.h"

void InstallToolForms() {
  // Every call builds another window and the lambda keeps no pointer, so the caller must hold the
  // result.
  GFormToolBar.Create = [] { return new TFormToolBar; };
  GFormSerif.Create = [] { return new TFormSerif; };
  GFormChara.Create = [] { return new TFormChara; };
  GFormCharaFace.Create = [] { return new TFormCharaFace; };
  GFormExplorer.Create = [] { return new TFormExplorer; };
  GFormMusic.Create = [] { return new TFormMusic; };
  GFormDebug.Create = [] { return new TFormDebug; };
}
