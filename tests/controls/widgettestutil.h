#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/QTest>

#include "persistence/colorbgr.h"
#include "support/showactive.h"

// The colour of one pixel of what the widget paints.
inline QColor PixelOf(QWidget& Widget, const QPoint& Pos) { return Widget.grab().toImage().pixelColor(Pos); }

inline QColor Bgr(int Value) { return ColorFromBGR(Value); }

// Sends a mouse event straight to a widget (no window system needed).
inline void SendMouse(QWidget* Target, QEvent::Type Type, const QPoint& Pos, Qt::MouseButton Button,
                      Qt::MouseButtons Buttons) {
  QMouseEvent event(Type, QPointF(Pos), QPointF(Target->mapToGlobal(Pos)), Button, Buttons, Qt::NoModifier);
  QApplication::sendEvent(Target, &event);
}
