// Loads the plug-in into a program that has no Qt application object, as an
// editor that is not a Qt program is: the plug-in must make one for its
// windows, and free it when it is uninitialised. Exit code 0 when it does.
#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "simeditor/simulatededitor.h"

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
  editor.UninitializePlugin();
  check(QCoreApplication::instance() == nullptr, "the application object is freed again");
  std::printf("%d passed, %d failed\n", 7 - failed, failed);
  return failed == 0 ? 0 : 1;
}
