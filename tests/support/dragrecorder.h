#pragma once

#include <QApplication>
#include <QFile>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "controls/dragshellfile.h"

// Every drag a drag source starts, recorded instead of run: a real drag
// needs a window system and blocks on the offscreen platform. The files are
// read when the drag starts, since the next drag of a tool overwrites its
// temporary alias file. Header only: include it where the controls library
// is linked.
class TDragRecorder {
 public:
  explicit TDragRecorder(TDragAgent& Source) {
    Source.SetDragExecutor([this](QWidget*, std::unique_ptr<QMimeData> Data) {
      for (const QUrl& url : Data->urls()) {
        Files << url.toLocalFile();
        QFile file(url.toLocalFile());
        Contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
      }
      return Qt::CopyAction;
    });
  }

  // Presses the left button at At on Target and, when Drag, moves far
  // enough for a drag before releasing, as a user's hand does.
  static void PressAt(QWidget* Target, QPoint At, bool Drag) {
    Send(Target, QEvent::MouseButtonPress, At, Qt::LeftButton);
    if (Drag) Send(Target, QEvent::MouseMove, At + QPoint(0, 40), Qt::LeftButton);
    Send(Target, QEvent::MouseButtonRelease, At + QPoint(0, Drag ? 40 : 0), Qt::NoButton);
  }
  static void Send(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
    QMouseEvent event(Type, QPointF(At), QPointF(Target->mapToGlobal(At)),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Target, &event);
  }

  QStringList Files;
  QList<QByteArray> Contents;
};
