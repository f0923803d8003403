#include "host/ui/plenvikapplication.h"

#include <QMessageBox>

#include "host/plenvikdebug.h"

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
