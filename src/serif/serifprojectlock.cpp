#include "serif/serifprojectlock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

#include "persistence/debugoutput.h"
#include "persistence/projectmanager.h"

const QString kSerifWatchLockFile = QStringLiteral("Watch.lock");

namespace {

// A mark is made and filled in one go; one that is still unreadable after
// this long was left by a program killed between the two.
constexpr qint64 kUnfilledMarkMs = 5000;

}  // namespace

TSerifProjectLock::TSerifProjectLock() = default;
TSerifProjectLock::~TSerifProjectLock() { Release(); }

TSerifProjectLock::TTake TSerifProjectLock::Take(const QString& ProjectFolder) {
  const QString folder = ProjectFolders::WithDelimiter(ProjectFolder);
  if (FLock && FFolder == folder) return TTake::Taken;
  Release();
  const QString path = folder + kSerifWatchLockFile;
  auto lock = std::make_unique<QLockFile>(path);
  // A watch runs for hours: only a holder that no longer runs makes the
  // mark stale, never its age.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    FLock = std::move(lock);
    FFolder = folder;
    return TTake::Taken;
  }
  if (lock->error() == QLockFile::LockFailedError) {
    qint64 pid = 0;
    QString host, application;
    // The holder's name is how a stale mark is told; without it, only its
    // age tells, and the removal still fails while a holder keeps the mark
    // open.
    if (!lock->getLockInfo(&pid, &host, &application) &&
        QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime()) > kUnfilledMarkMs &&
        lock->removeStaleLockFile() && lock->tryLock(0)) {
      OutputDebugText(QStringLiteral("Voice watch: the unreadable \"%1\" was taken over").arg(path));
      FLock = std::move(lock);
      FFolder = folder;
      return TTake::Taken;
    }
    OutputDebugText(QStringLiteral("Voice watch: \"%1\" is held by %2 (process %3 on %4)")
                        .arg(path, application)
                        .arg(pid)
                        .arg(host));
    return TTake::HeldElsewhere;
  }
  OutputDebugText(QStringLiteral("Voice watch: \"%1\" cannot be made").arg(path));
  return TTake::Unavailable;
}

void TSerifProjectLock::Release() {
  if (FLock) FLock->unlock();
  FLock.reset();
  FFolder.clear();
}

bool TSerifProjectLock::Held() const { return FLock != nullptr; }
