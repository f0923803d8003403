#include "host/ui/toolbaricons.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "controls/imagelist.h"

// Resources of a static library must be registered by hand; the macro's
// declaration only links from the global namespace.
static void InitResources() { Q_INIT_RESOURCE(toolbaricons); }

void LoadToolbarIcons(TImageList& Images) {
  InitResources();
  static const char* const files[] = {"0-exit",  "1-chara",    "2-face",  "3-picture",
                                      "4-serif", "5-explorer", "6-debug", "7-music"};
  Images.SetSize(64, 64);
  Images.Clear();
  for (const char* file : files) {
    QSvgRenderer svg(QStringLiteral(":/toolbar/icons/%1.svg").arg(QLatin1String(file)));
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    Images.Add(icon);
  }
}
