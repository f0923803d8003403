#include "desktop/desktopentry.h"
#include "host/plenvikdebug.h"
#include "host/ui/hostmodule.h"
#include "host/ui/plenvikapplication.h"
#include "persistence/debugoutput.h"

// Entry of the stand-alone program. Arguments Qt takes for itself (such as
// -platform) are gone from the list before the first one is read.
int main(int argc, char* argv[]) {
  // Before the first line is logged: the debug output is no terminal output.
  TDebugTerminalGate terminal;
  DebugLog(QStringLiteral("dpr begin"));
  TPlenvikApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Plenvik"));
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  int result = 0;
  if (StartDesktop(arguments)) result = app.exec();
  FreeModuleObjects();
  return result;
}
