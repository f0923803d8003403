/*
 * Turns a window into a PNG once the event loop has run for a fixed time, so slower work has to be
 * waited for before Shoot. Failures are collected as text for the caller to read afterwards.
 */
#include "pictures/pictureshooter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QThread>
#include <QWidget>

void TPictureShooter::Settle(int Ms) {
  QDeadlineTimer deadline(Ms);
  while (!deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  // One more round after the deadline, so that updates posted last still reach the picture.
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

void TPictureShooter::Shoot(QWidget* Window, const QString& Name) {
  if (!Window) {
    Fail(Name + QStringLiteral(": no window"));
    return;
  }
  if (!Window->isVisible()) Window->show();
  Settle();
  if (OnShot) OnShot(Window, Name);
  if (FFolder.isEmpty()) return;
  const QImage picture = Window->grab().toImage();
  const QString file = QDir(FFolder).filePath(Name + QStringLiteral(".png"));
  if (picture.isNull() || !picture.save(file, "PNG"))
    Fail(file + QStringLiteral(": cannot be written"));
  else
    FWritten << file;
}
