#include "serif/serifprojectlock.h"

#include <QLockFile>

#include "persistence/debugoutput.h"
#include "persistence/projectmanager.h"

const QString kSerifWatchLockFile = QStringLiteral("Watch.lock");

TSerifProjectLock::TSerifProjectLock() = default;
TSerifProjectLock::~TSerifProjectLock() { Release(); }

TSerifProjectLock::TTake TSerifProjectLock::Take(const QString& ProjectFolder) {
  const QString folder = ProjectFolders::WithDelimiter(ProjectFolder);
  if (FLock && FFolder == folder) return TTake::Taken;
  Release();
  auto lock = std::make_unique<QLockFile>(folder + kSerifWatchLockFile);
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
    lock->getLockInfo(&pid, &host, &application);
    OutputDebugText(QStringLiteral("Voice watch: \"%1\" is held by %2 (process %3 on %4)")
                        .arg(folder + kSerifWatchLockFile, application)
                        .arg(pid)
                        .arg(host));
    return TTake::HeldElsewhere;
  }
  OutputDebugText(QStringLiteral("Voice watch: \"%1\" cannot be made").arg(folder + kSerifWatchLockFile));
  return TTake::Unavailable;
}

void TSerifProjectLock::Release() {
  if (FLock) FLock->unlock();
  FLock.reset();
  FFolder.clear();
}

bool TSerifProjectLock::Held() const { return FLock != nullptr; }
