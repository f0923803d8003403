#include "persistence/fileremoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr time_t kLeftoverAgeSeconds = 60;

bool IsDotOrDotDot(const char* Name) {
  return Name[0] == '.' && (Name[1] == '\0' || (Name[1] == '.' && Name[2] == '\0'));
}

bool IsAsciiLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

// The entries of one open folder. Opened with O_NOFOLLOW it refuses a link,
// and everything below is then reached through its descriptor, so a folder
// swapped for a link after it was checked is never entered.
class TFolderStream {
 public:
  TFolderStream(int At, const char* Name, int Flags) {
    const int fd = ::openat(At, Name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | Flags);
    if (fd < 0) return;
    FDir = ::fdopendir(fd);
    if (!FDir) ::close(fd);
  }
  ~TFolderStream() {
    if (FDir) ::closedir(FDir);
  }
  TFolderStream(const TFolderStream&) = delete;
  TFolderStream& operator=(const TFolderStream&) = delete;

  bool IsOpen() const { return FDir != nullptr; }
  int Fd() const { return ::dirfd(FDir); }
  // Names other than "." and ".." that Keep accepts, read before anything is
  // removed, as removing while reading may skip entries.
  template <typename TKeep>
  std::vector<std::string> Names(TKeep Keep) {
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(FDir))
      if (!IsDotOrDotDot(entry->d_name) && Keep(entry->d_name)) names.emplace_back(entry->d_name);
    return names;
  }

 private:
  DIR* FDir = nullptr;
};

bool IsRegularFile(int At, const char* Name, struct stat& Status) {
  return ::fstatat(At, Name, &Status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(Status.st_mode);
}

bool RemoveTree(int At, const char* Name, mode_t Mode);

bool RemoveEntry(int At, const char* Name) {
  struct stat status;
  if (::fstatat(At, Name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISDIR(status.st_mode)) return RemoveTree(At, Name, status.st_mode);
  return ::unlinkat(At, Name, 0) == 0 || errno == ENOENT;
}

bool RemoveTree(int At, const char* Name, mode_t Mode) {
  // AT_SYMLINK_NOFOLLOW: should the folder have become a link meanwhile, the
  // change is refused rather than made to what the link points at.
  if ((Mode & S_IRWXU) != S_IRWXU) ::fchmodat(At, Name, (Mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
  bool whole = true;
  {
    TFolderStream folder(At, Name, O_NOFOLLOW);
    if (!folder.IsOpen()) return false;
    for (const std::string& name : folder.Names([](const char*) { return true; }))
      whole = RemoveEntry(folder.Fd(), name.c_str()) && whole;
  }
  return ::unlinkat(At, Name, AT_REMOVEDIR) == 0 && whole;
}

// The folder's path without trailing "/": with one, the system would resolve
// a link in the last place although O_NOFOLLOW or lstat asked it not to.
QByteArray FolderPath(const QString& Folder) {
  QByteArray path = QFile::encodeName(Folder);
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

}  // namespace

bool RemoveFolderTree(const QString& Folder) {
  const QByteArray path = FolderPath(Folder);
  if (path.isEmpty() || path == "/") return false;
  struct stat status;
  if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  return RemoveTree(AT_FDCWD, path.constData(), status.st_mode);
}

QStringList RemoveRegularFiles(const QString& Folder, const std::function<bool(const QString&)>& Matches) {
  QStringList removed;
  TFolderStream folder(AT_FDCWD, FolderPath(Folder).constData(), O_NOFOLLOW);
  if (!folder.IsOpen()) return removed;
  const auto names = folder.Names([&](const char* Name) { return Matches(QFile::decodeName(Name)); });
  for (const std::string& name : names) {
    struct stat status;
    if (IsRegularFile(folder.Fd(), name.c_str(), status) && ::unlinkat(folder.Fd(), name.c_str(), 0) == 0)
      removed.append(QFile::decodeName(name.c_str()));
  }
  return removed;
}

void RemoveSaveLeftovers(const QString& FileName) {
  const QFileInfo info(FileName);
  if (info.fileName().isEmpty()) return;
  struct stat status;
  if (::stat(QFile::encodeName(FileName).constData(), &status) != 0) return;
  const QByteArray prefix = QFile::encodeName(info.fileName()) + kSaveTemporaryMark;
  // The folder the save writes into, a link or not.
  TFolderStream folder(AT_FDCWD, QFile::encodeName(info.path()).constData(), 0);
  if (!folder.IsOpen()) return;
  // Compared as bytes: the index of a cache is replaced in a folder of
  // thousands of pictures.
  const auto names = folder.Names([&](const char* Name) {
    if (std::strlen(Name) != size_t(prefix.size() + kSaveTemporaryLetters) ||
        std::memcmp(Name, prefix.constData(), prefix.size()) != 0)
      return false;
    for (int i = 0; i < kSaveTemporaryLetters; ++i)
      if (!IsAsciiLetter(Name[prefix.size() + i])) return false;
    return true;
  });
  const time_t staleBefore = ::time(nullptr) - kLeftoverAgeSeconds;
  for (const std::string& name : names) {
    if (IsRegularFile(folder.Fd(), name.c_str(), status) && status.st_mtim.tv_sec <= staleBefore)
      ::unlinkat(folder.Fd(), name.c_str(), 0);
  }
}
