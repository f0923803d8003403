#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Writes pictures of windows as "<Folder>/<Name>.png" and keeps a list of
// what went wrong, so one failed window does not stop the others. Without a
// folder nothing is written: the windows are only settled and shown to
// OnShot.
class TPictureShooter {
 public:
  explicit TPictureShooter(const QString& Folder = QString()) : FFolder(Folder) {}

  // Lets Window settle (posted events, worker threads' results, timers
  // a little while), shows it to OnShot and saves what it shows at its own
  // size.
  void Shoot(QWidget* Window, const QString& Name);
  // Sees every settled window as it would be saved, on the UI thread.
  std::function<void(QWidget* Window, const QString& Name)> OnShot;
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
