// Draws every tool window and page with sample content and writes each as
// "<folder>/<tool>-<page>.png": plenvik_pictures <folder>. It runs on the
// offscreen platform with the Fusion style and the IPAGothic font, on a
// data folder of its own made and removed here, so no user's files are read
// or changed.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>

#include "controls/listvieweditplugin.h"
#include "host/hostmodule.h"
#include "host/testdatafolder.h"
#include "host/toolformset.h"
#include "pictures/pictures.h"
#include "pictures/pictureshooter.h"

namespace {

constexpr const char* kFontFamily = "IPAGothic";

}  // namespace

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
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Without it the offscreen platform draws kanji as empty boxes.
  if (!QFontDatabase::families().contains(QString::fromLatin1(kFontFamily))) {
    std::fprintf(stderr, "plenvik_pictures: the font %s is not installed (Debian: fonts-ipafont-gothic)\n",
                 kFontFamily);
    return 1;
  }
  QFont font(QString::fromLatin1(kFontFamily));
  font.setPointSizeF(QApplication::font().pointSizeF());
  QApplication::setFont(font);

  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  TTestDataFolder data;
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    std::fprintf(stderr, "plenvik_pictures: no temporary folder\n");
    return 1;
  }
  CreateModuleObjects();
  RegisterLibraryEditors();
  InstallToolForms();
  RegisterStandardTools();
  TPictureShooter shooter(out);
  GrabHostWindows(shooter);
  GrabCharaWindows(shooter, scratch.path());
  GrabSerifWindow(shooter);
  GrabMusicWindows(shooter, scratch.path());
  GrabExplorerWindow(shooter, scratch.path());
  FreeModuleObjects();

  for (const QString& file : shooter.Written()) std::printf("%s\n", qPrintable(file));
  for (const QString& error : shooter.Errors())
    std::fprintf(stderr, "plenvik_pictures: %s\n", qPrintable(error));
  return shooter.Errors().isEmpty() ? 0 : 1;
}
