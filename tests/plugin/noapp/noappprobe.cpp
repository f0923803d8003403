// Loads the plug-in into a program that has no Qt application object, as an
// editor that is not a Qt program is: the plug-in must make one for its
// windows, catch what escapes an event handler of ours as the desktop
// program does, and free it when it is uninitialised. Exit code 0 when it does.
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <stdexcept>

#include "simeditor/simulatededitor.h"

namespace {

// An object whose event handler fails, as any handler of a tool window may.
class TThrowingObject : public QObject {
 protected:
  bool event(QEvent* Event) override {
    if (Event->type() == QEvent::User) throw std::runtime_error("handler failed");
    return QObject::event(Event);
  }
};

// The message shown to the user, when a box shows one.
QString ShownError() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box && box->isVisible()) return box->text();
  }
  return {};
}

}  // namespace

int main() {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int failed = 0;
  auto check = [&failed](bool Condition, const char* What) {
    std::printf("%s: %s\n", Condition ? "ok" : "FAILED", What);
    failed += Condition ? 0 : 1;
  };

  TSimulatedEditor editor;
  check(QCoreApplication::instance() == nullptr, "no application before loading");
  check(editor.Load(QStringLiteral(PLENVIK_EXTENSION_PATH)), "plug-in loads");
  check(editor.InitializePlugin(1) == -1, "InitializePlugin answers -1");
  editor.RegisterPlugin();
  check(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr, "an application object exists");
  check(!QApplication::windowIcon().isNull(), "the application carries the program icon");
  check(editor.WindowClient != nullptr &&
            static_cast<QWidget*>(editor.WindowClient)->windowTitle() == "Ovelund",
        "the launcher is a window client");
  {
    // The editor's loop is no Qt loop: a failing handler must not end it.
    TThrowingObject object;
    QEvent event(QEvent::User);
    check(!QCoreApplication::sendEvent(&object, &event), "a failing handler counts as not handled");
    // A Japanese sentence first, the caught exception after it.
    const QString shown = ShownError();
    check(shown.startsWith(QStringLiteral("予期しないエラーが起きました。")) &&
              shown.endsWith(QStringLiteral("\n\nApplication EXCEPTION: std::exception handler failed")),
          "the failure is shown to the user, without waiting");
  }
  editor.UninitializePlugin();
  check(QCoreApplication::instance() == nullptr, "the application object is freed again");
  std::printf("%d passed, %d failed\n", 9 - failed, failed);
  return failed == 0 ? 0 : 1;
}
