#pragma once

#include "explorer/formexplorer.h"
#include "host/formdebug.h"
#include "host/formtoolbar.h"
#include "host/toolformclass.h"
#include "serif/ui/formserif.h"

// Gives each tool window class its window factory. Compiled only into the
// two deliverables, which link every tool library; a tool whose window is
// not built yet keeps an empty factory, and starting it then fails.
inline void InstallToolForms() {
  GFormToolBar.Create = [] { return new TFormToolBar; };
  GFormSerif.Create = [] { return new TFormSerif; };
  GFormExplorer.Create = [] { return new TFormExplorer; };
  GFormDebug.Create = [] { return new TFormDebug; };
}
