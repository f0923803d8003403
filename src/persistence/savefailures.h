#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

// One stored file whose last save failed: its path, the message the user
// reads (Japanese, naming the file and the reason) and the bytes that were
// not written, so that a retry writes exactly what the user had.
struct TSaveFailure {
  QString FileName;
  QString Message;
};

// Tells which stored files a window answers for.
using TSaveFailureOwner = std::function<bool(const QString& FileName)>;

// The process's record of stored files whose last save failed. SaveWholeFile
// feeds it: a failure is kept (with its bytes) until a later save of the same
// file succeeds, so a window can keep it in view and ask before it closes
// instead of dropping values in silence. Every member may be called from any
// thread; Changed is emitted on the thread that saved, so receivers in
// windows connect with a queued or automatic connection.
class TSaveFailures : public QObject {
  Q_OBJECT
 public:
  static TSaveFailures& Instance();

  void Failed(const QString& FileName, const QString& Message, const QByteArray& Bytes);
  void Saved(const QString& FileName);

  // The failures of the files Owner answers for (every one without Owner),
  // in the order of their paths.
  QList<TSaveFailure> Entries(const TSaveFailureOwner& Owner = {}) const;

  // Writes each failed file Owner answers for again with the bytes that
  // failed; a file that fails again stays with its new reason. True when
  // none of them is left.
  bool Retry(const TSaveFailureOwner& Owner);

  // Drops the failures of Owner's files: the user chose to leave those
  // values unsaved.
  void Forget(const TSaveFailureOwner& Owner);

 signals:
  void Changed();

 private:
  TSaveFailures() = default;
  struct TEntry {
    QString Message;
    QByteArray Bytes;
  };
  mutable QMutex FLock;
  std::map<QString, TEntry> FEntries;
};
