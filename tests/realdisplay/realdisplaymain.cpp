#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

void SetOnRealDisplay(bool Value);

// The xcb platform when the X server scripts/with-xserver started is there;
// otherwise offscreen, where every test skips.
int main(int argc, char** argv) {
  const bool onX = qgetenv("QT_QPA_PLATFORM") == "xcb" && !qgetenv("DISPLAY").isEmpty();
  if (!onX) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  SetOnRealDisplay(onX && QGuiApplication::platformName() == QStringLiteral("xcb"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
