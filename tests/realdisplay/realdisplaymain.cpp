#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <cstring>

#include "realdisplay/droptargetprogram.h"

void SetOnRealDisplay(bool Value);

// The xcb platform when the X server scripts/with-xserver started is there;
// otherwise offscreen, where every test skips.
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kDropTargetOption) == 0) return RunDropTargetProgram(argc, argv);
  const bool onX = qgetenv("QT_QPA_PLATFORM") == "xcb" && !qgetenv("DISPLAY").isEmpty();
  if (!onX) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  SetOnRealDisplay(onX && QGuiApplication::platformName() == QStringLiteral("xcb"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
