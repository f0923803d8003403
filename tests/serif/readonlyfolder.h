#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

// Makes a folder refuse new, renamed and deleted entries while it lives:
// its write permission is taken away, and where that does not stop the
// process (as root) the file system's immutable flag is set as well.
// Active() tells whether the folder really refuses writes.
class TReadOnlyFolder {
 public:
  explicit TReadOnlyFolder(const QString& Folder) : FFolder(Folder) {
    FPermissions = QFile::permissions(Folder);
    QFile::setPermissions(Folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (Writable()) FImmutable = SetImmutable(true);
    FActive = !Writable();
  }
  ~TReadOnlyFolder() {
    if (FImmutable) SetImmutable(false);
    QFile::setPermissions(FFolder, FPermissions);
  }
  TReadOnlyFolder(const TReadOnlyFolder&) = delete;
  TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

  bool Active() const { return FActive; }

 private:
  bool Writable() const {
    const QString probe = FFolder + QStringLiteral("/.probe");
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.close();
    QFile::remove(probe);
    return true;
  }
  bool SetImmutable(bool On) const {
    const int fd = ::open(QFile::encodeName(FFolder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = On ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  QString FFolder;
  QFileDevice::Permissions FPermissions;
  bool FImmutable = false;
  bool FActive = false;
};
