#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSize>
#include <QString>

// Writes a PNG of Size with a sky-to-ground gradient and a sun, so
// thumbnails of it look like photographs.
inline void WriteScene(const QString& Path, QSize Size, QColor Sky, QColor Ground) {
  QImage image(Size, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 0, Size.height());
  gradient.setColorAt(0, Sky);
  gradient.setColorAt(0.6, Sky.lighter(140));
  gradient.setColorAt(0.61, Ground);
  gradient.setColorAt(1, Ground.darker(150));
  painter.fillRect(image.rect(), gradient);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 230, 120));
  painter.drawEllipse(QPointF(Size.width() * 0.7, Size.height() * 0.3), Size.height() * 0.12,
                      Size.height() * 0.12);
  painter.end();
  image.save(Path, "PNG");
}
