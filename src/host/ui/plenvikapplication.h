#pragma once

#include <QApplication>
#include <QLocale>
#include <QString>
#include <functional>

// The application object of ours, in the desktop program and in the plug-in
// when the editor has none: an exception that escapes an event handler is
// caught here, at the event loop, and shown to the user instead of ending
// the program (and, in the plug-in, the editor with it).
class TPlenvikApplication : public QApplication {
 public:
  TPlenvikApplication(int& Argc, char** Argv);
  bool notify(QObject* Receiver, QEvent* Event) override;

  // Shows a caught error's message; a modal message box unless replaced.
  std::function<void(const QString& Message)> OnException;
};

// Runs one event's Dispatch; an exception escaping it is logged and handed
// to OnException as "Application EXCEPTION: class message" instead of going
// on, and the event counts as not handled.
bool NotifyCatching(const std::function<bool()>& Dispatch,
                    const std::function<void(const QString&)>& OnException);

// What the user reads when an error escaped an event handler: a Japanese
// sentence saying that the program goes on, then the logged detail.
QString UnexpectedErrorMessage(const QString& Detail);

// Gives Qt's own texts (file dialogs, message-box buttons, edit-box menus)
// the translations of Locale from Qt's translation folder, in place of any
// installed before. False, with a line in the debug log, when there are none
// for Locale: Qt then speaks English. Needs the application object.
bool InstallQtTranslations(const QLocale& Locale);
