#pragma once

#include "chara/formchara.h"
#include "explorer/formexplorer.h"
#include "host/formdebug.h"
#include "host/formtoolbar.h"
#include "host/toolformclass.h"
#include "music/ui/formmusic.h"
#include "serif/ui/formserif.h"

// Gives each tool window class its window factory. Compiled only into the
// two deliverables, which link every tool library; a tool whose window is
// not built yet keeps an empty factory, and starting it then fails.
inline void InstallToolForms() {
  GFormToolBar.Create = [] { return new TFormToolBar; };
  GFormSerif.Create = [] { return new TFormSerif; };
  GFormChara.Create = [] { return new TFormChara; };
  GFormCharaFace.Create = [] { return new TFormCharaFace; };
  GFormExplorer.Create = [] { return new TFormExplorer; };
  GFormMusic.Create = [] { return new TFormMusic; };
  GFormDebug.Create = [] { return new TFormDebug; };
}
