// POSIX: lstat tells of the link itself, stat of what it points to.
#include "persistence/folderidentity.h"

#include <sys/stat.h>

#include <QFile>

std::optional<TFolderIdentity> FolderIdentityOf(const QString& Path, bool FollowLink) {
  QString path = Path;
  // "a/b/" would make lstat look through a link named b.
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  if (path.isEmpty()) return std::nullopt;
  struct stat info {};
  const QByteArray name = QFile::encodeName(path);
  const int result = FollowLink ? stat(name.constData(), &info) : lstat(name.constData(), &info);
  if (result != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return TFolderIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}
