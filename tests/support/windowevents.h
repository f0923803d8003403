#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

// Files dragged from a file manager and dropped on Target: the enter event,
// then the drop, both at the same point.
inline void DropFilesOn(QWidget* Target, const QStringList& Paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : Paths) urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &drop);
}

// Runs events until Window, which frees itself later when closed, is gone;
// false when it still lives after TimeoutMs.
inline bool WaitUntilFreed(const QPointer<QWidget>& Window, int TimeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (Window && clock.elapsed() < TimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return Window.isNull();
}
