// Draws every tool window and page with sample content and writes each as
// "<folder>/<tool>-<page>.png": plenvik_pictures <folder>. It runs on the
// offscreen platform with the Fusion style and the IPAGothic font, on a
// data folder of its own made and removed here, so no user's files are read
// or changed.
#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdio>

#include "pictures/pictures.h"
#include "pictures/pictureshooter.h"
#include "support/testdatafolder.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plenvik_pictures <folder>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; a machine without a desktop session
  // has none.
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  // The tools' debug output would bury what this program reports.
  QLoggingCategory::setFilterRules(QStringLiteral("plenvik.debugoutput=false"));
  QApplication app(argc, argv);
  if (!UsePictureLook()) {
    std::fprintf(stderr, "plenvik_pictures: the font %s is not installed (Debian: fonts-ipafont-gothic)\n",
                 kPictureFontFamily);
    return 1;
  }

  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  TTestDataFolder data;
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    std::fprintf(stderr, "plenvik_pictures: no temporary folder\n");
    return 1;
  }
  TPictureShooter shooter(out);
  GrabAllWindows(shooter, scratch.path());

  for (const QString& file : shooter.Written()) std::printf("%s\n", qPrintable(file));
  for (const QString& error : shooter.Errors())
    std::fprintf(stderr, "plenvik_pictures: %s\n", qPrintable(error));
  return shooter.Errors().isEmpty() ? 0 : 1;
}
