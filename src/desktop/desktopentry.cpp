#include "desktop/desktopentry.h"

#include <QApplication>

#include "host/plenvikdebug.h"
#include "host/ui/bootmanager.h"
#include "host/ui/hostmodule.h"
#include "host/ui/plenvikapplication.h"
#include "host/ui/programicon.h"
#include "host/ui/toolformclass.h"
#include "toolforms/toolformset.h"

QWidget* StartDesktop(const QStringList& Arguments) {
  DebugLog(QStringLiteral("After Initialize"));
  QApplication::setWindowIcon(ProgramIcon());
  // Every text of ours is Japanese, so Qt's own are too, whatever the
  // system's language.
  InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
  CreateModuleObjects();
  InstallToolForms();
  RegisterStandardTools();

  QWidget* main = nullptr;
  if (!Arguments.isEmpty() && GBootManager->RunByArg(Arguments.first().toLower())) {
    DebugLog(QStringLiteral("RunByArg TRUE"));
    main = GBootManager->MainForm();
  } else {
    DebugLog(QStringLiteral("Before CreateForm ToolBar"));
    main = CreateToolForm(GFormToolBar);
    if (main) main->show();
    DebugLog(QStringLiteral("After CreateForm ToolBar"));
  }

  // A tool window closing while the hidden tool bar waits for it must not end
  // the program; only the main window's end does.
  QApplication::setQuitOnLastWindowClosed(false);
  if (main) QObject::connect(main, &QObject::destroyed, qApp, [] { QCoreApplication::quit(); });
  return main;
}
