/*
 * Keeps exceptions from event handlers inside the event loop and loads Qt's translations. notify
 * passes each event through NotifyCatching, which logs a failure and hands its text to
 * OnException, by default a message box.
 */
#include "host/ui/plenvikapplication.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <memory>

#include "host/plenvikdebug.h"

TPlenvikApplication::TPlenvikApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  OnException = [](const QString& Message) {
    QMessageBox::critical(nullptr, QStringLiteral("Ovelund"), UnexpectedErrorMessage(Message));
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
    // Showing the error can itself throw, so it runs guarded; the log line comes first and
    // survives a failing OnException.
    RunLogged(QStringLiteral("Application"), TExceptionLog::ClassAndMessage, [&] {
      DebugLog(text);
      if (OnException) OnException(text);
    });
    return false;
  }
}

QString UnexpectedErrorMessage(const QString& Detail) {
  return QStringLiteral(
             "予期しないエラーが起きました。この操作は行われませんでしたが、作業は続けられます。\n\n") +
         Detail;
}

bool InstallQtTranslations(const QLocale& Locale) {
  // The application owns the translator and deletes it at its end; the QPointer then turns null,
  // so no dead translator is deleted again.
  static QPointer<QTranslator> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  if (installed) {
    // Happens before the new load, so after a failed load no translator from here remains.
    QCoreApplication::removeTranslator(installed);
    delete installed.data();
  }
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto translator = std::make_unique<QTranslator>(app);
  if (!translator->load(Locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    DebugLog(QStringLiteral("Qt translations for %1 not found in %2").arg(Locale.name(), folder));
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  // Gives up the unique_ptr's ownership only after success; on the failure path above it deletes
  // the translator.
  installed = translator.release();
  return true;
}
