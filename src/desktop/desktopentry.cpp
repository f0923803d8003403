#include "desktop/desktopentry.h"

#include <QMessageBox>

#include "host/plenvikdebug.h"
#include "host/ui/bootmanager.h"
#include "host/ui/hostmodule.h"
#include "host/ui/programicon.h"
#include "host/ui/toolformclass.h"
#include "toolforms/toolformset.h"

TPlenvikApplication::TPlenvikApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  OnException = [](const QString& Message) {
    QMessageBox::critical(nullptr, QStringLiteral("Ovelund"), Message);
  };
}

bool TPlenvikApplication::notify(QObject* Receiver, QEvent* Event) {
  return NotifyCatching([&] { return QApplication::notify(Receiver, Event); }, OnException);
}

bool NotifyCatching(const std::function<bool()>& Dispatch,
                    const std::function<void(const QString&)>& OnException) {
  try {
    return Dispatch();
  } catch (...) {
    const QString text = DescribeStepException(QStringLiteral("Application"), std::current_exception(),
                                               TExceptionLog::ClassAndMessage);
    RunLogged(QStringLiteral("Application"), TExceptionLog::ClassAndMessage, [&] {
      DebugLog(text);
      if (OnException) OnException(text);
    });
    return false;
  }
}

QWidget* StartDesktop(const QStringList& Arguments) {
  DebugLog(QStringLiteral("After Initialize"));
  QApplication::setWindowIcon(ProgramIcon());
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
