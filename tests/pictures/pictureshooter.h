#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Writes pictures of windows as "<Folder>/<Name>.png" and keeps a list of
// what went wrong, so one failed window does not stop the others.
class TPictureShooter {
 public:
  explicit TPictureShooter(const QString& Folder) : FFolder(Folder) {}

  // Lets Window settle (posted events, worker threads' results, timers
  // a little while) and saves what it shows at its own size.
  void Shoot(QWidget* Window, const QString& Name);
  // Lets the event loop run for Ms milliseconds.
  static void Settle(int Ms = 300);
  void Fail(const QString& Message) { FErrors << Message; }

  const QStringList& Errors() const { return FErrors; }
  const QStringList& Written() const { return FWritten; }

 private:
  QString FFolder;
  QStringList FErrors;
  QStringList FWritten;
};
