/*
 * A polling timer reports the window's centre once it is exposed, the drop callback prints the
 * paths and ends the event loop, and a timeout ends it when no drop comes.
 */
#include "realdisplay/droptargetprogram.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "controls/dropfile.h"

int RunDropTargetProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Drop target of another program"));
  window.setWindowTitle(QStringLiteral("Drop target"));
  window.setGeometry(520, 120, 240, 180);
  TDropFile drop;
  drop.OnDropReceived = [&](QObject*, QWidget*, const QStringList& FileNames) {
    for (const QString& name : FileNames) std::printf("dropped %s\n", name.toUtf8().constData());
    std::printf("end\n");
    // Output to a pipe is held in a buffer, so without the flush the reader would not see these
    // lines until exit.
    std::fflush(stdout);
    // Quits on a later turn of the event loop, after this callback has returned.
    QTimer::singleShot(0, &app, &QApplication::quit);
  };
  drop.Attach(&window);
  window.show();
  // Tells the test where to drop once the window is on the screen.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
    poll.stop();
    const QPoint centre = window.mapToGlobal(window.rect().center());
    std::printf("ready %d %d\n", centre.x(), centre.y());
    std::fflush(stdout);
  });
  poll.start(20);
  QTimer::singleShot(20000, &app, &QApplication::quit);  // never outlives a failed test for long
  return app.exec();
}
