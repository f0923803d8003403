#include "host/ui/programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The artwork lives in the tool bar's resources, which a static library has
// to register by hand.
static void InitToolbarResources() { Q_INIT_RESOURCE(toolbaricons); }

QImage RenderProgramIcon(int Size) {
  if (Size < 1) return QImage();
  InitToolbarResources();
  QSvgRenderer svg(QStringLiteral(":/toolbar/icons/1-chara.svg"));
  QImage icon(Size, Size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  svg.render(&painter, QRectF(0, 0, Size, Size));
  return icon;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : kProgramIconSizes) icon.addPixmap(QPixmap::fromImage(RenderProgramIcon(size)));
  return icon;
}
