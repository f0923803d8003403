#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The desktop program's application object: an exception that escapes an
// event handler is caught here, at the event loop, and shown to the user
// instead of ending the program.
class TPlenvikApplication : public QApplication {
 public:
  TPlenvikApplication(int& Argc, char** Argv);
  bool notify(QObject* Receiver, QEvent* Event) override;

  // Shows a caught error's message; a message box unless replaced (tests).
  std::function<void(const QString& Message)> OnException;
};

// Runs one event's Dispatch; an exception escaping it is logged and handed
// to OnException as "Application EXCEPTION: class message" instead of going
// on, and the event counts as not handled.
bool NotifyCatching(const std::function<bool()>& Dispatch,
                    const std::function<void(const QString&)>& OnException);

// Gives the application the program icon, registers the six tools and opens
// the window the first argument names (letter case ignored; later arguments
// do not count) or, when it names no tool whose window exists, the tool bar.
// That window is the main window: the program ends when it is destroyed, and
// only then. Returns it.
QWidget* StartDesktop(const QStringList& Arguments);
