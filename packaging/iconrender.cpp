// Renders the program icon as the PNG files a desktop looks it up by:
// iconrender FOLDER SIZE... writes FOLDER/<SIZE>x<SIZE>/apps/plenvik.png for
// each size (the hicolor theme's layout). Runs at build time.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "host/ui/programicon.h"

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    if (!ok || size < 1 || size > 1024) {
      std::fprintf(stderr, "iconrender: \"%s\" is no icon size (1 to 1024)\n", argv[i]);
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    const QString file = folder + QStringLiteral("/plenvik.png");
    if (!QDir().mkpath(folder) || !RenderProgramIcon(size).save(file, "PNG")) {
      std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
