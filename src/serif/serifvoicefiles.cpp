/*
 * Lists a folder's voice files and carries out the single steps of moving them: copy under a new
 * name, flush, remove. Listing and Stat both go through IsRegularFile and StateOf, so their
 * results for one file can be compared directly. CopyNew takes the size seen earlier and treats a
 * source that no longer matches it as a failure. Step is called after each change on disk that
 * succeeded, never after a failed one.
 */
#include "serif/serifvoicefiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "persistence/foldersnapshot.h"
#include "persistence/usermessage.h"

namespace {

const QString kCannotWriteCopy =
    QStringLiteral("コピーを書き込めません。プロジェクトのフォルダーの空きと権限を確かめてください");

// Size and time are compared together, so a rewrite that keeps the length still shows as a change
// when its time differs.
TSerifFileState StateOf(const QFileInfo& Info) {
  return {Info.size(), Info.lastModified().toMSecsSinceEpoch()};
}

bool IsOutOfSpace(int Error) { return Error == ENOSPC || Error == EDQUOT; }

// The system's reason for Error; a full disk (or quota) in words the user
// knows, with the system's own text after them.
QString WriteFailure(int Error) { return SystemErrorReason(Error); }

// Writes all of Bytes to the open descriptor Fd; false with errno set.
bool WriteAll(int Fd, const char* Bytes, qint64 Count) {
  while (Count > 0) {
    const ssize_t written = ::write(Fd, Bytes, size_t(Count));
    if (written < 0) {
      // A signal arrived before any byte was written; the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      // A write of nothing sets no errno; reporting a full disk ends the loop and gives the caller
      // a reason.
      errno = ENOSPC;
      return false;
    }
    // A write may take only part: of 1000 bytes with 400 taken, the next round starts at byte 400
    // with 600 left.
    Bytes += written;
    Count -= written;
  }
  return true;
}

}  // namespace

QString VoicePairPath(const QString& Path) {
  const qsizetype dot = Path.lastIndexOf(u'.');
  // The dot must come after the last slash, or a folder's dot would cut the path: "/a.b/voice"
  // stays whole, "/a.b/voice.wav" becomes "/a.b/voice".
  return dot > Path.lastIndexOf(u'/') ? Path.left(dot) : Path;
}

bool IsRegularFile(const QString& Path) {
  std::error_code error;
  // symlink_status looks at the link itself, where status would report its target. With the error
  // code argument a missing file gives false instead of an exception.
  const std::filesystem::file_status status =
      std::filesystem::symlink_status(QFile::encodeName(Path).toStdString(), error);
  return !error && status.type() == std::filesystem::file_type::regular;
}

TSerifFileListing ListVoiceFolder(const QString& Folder) {
  TSerifFileListing listing;
  const QString prefix = FolderWithDelimiter(Folder);
  const QFileInfoList entries =
      QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  // QDir::System also lets pipes, sockets and devices through, so each entry is checked again.
  for (const QFileInfo& info : entries)
    if (IsRegularFile(info.filePath())) listing.insert(prefix + info.fileName(), StateOf(info));
  return listing;
}

QStringList UnreadableVoiceFiles(const QString& Folder) {
  QStringList paths;
  DIR* dir = ::opendir(QFile::encodeName(Folder).constData());
  if (!dir) return paths;
  const QString prefix = FolderWithDelimiter(Folder);
  // The folder is read as raw bytes, because the test below needs the name before any decoding.
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    const QByteArray extension = name.right(4).toLower();
    if (extension != ".txt" && extension != ".wav") continue;
    const QString text = QFile::decodeName(name);
    // Bytes that cannot be decoded do not come back the same when encoded again; a name that
    // survives the round trip is readable and left out.
    if (QFile::encodeName(text) != name) paths.append(prefix + text);
  }
  ::closedir(dir);
  paths.sort();
  return paths;
}

std::optional<TSerifFileState> TSerifVoiceFiles::Stat(const QString& Path) {
  // Checked first, since QFileInfo follows links and would give the target's size and time.
  if (!IsRegularFile(Path)) return std::nullopt;
  return StateOf(QFileInfo(Path));
}

bool TSerifVoiceFiles::Exists(const QString& Path) {
  const QFileInfo info(Path);
  // exists() follows a link and is false when its target is gone; isSymLink still finds the name
  // taken.
  return info.exists() || info.isSymLink();
}

bool TSerifVoiceFiles::ForceFolder(const QString& Folder) {
  return QFileInfo(Folder).isDir() || (QDir().mkpath(Folder) && QFileInfo(Folder).isDir());
}

bool TSerifVoiceFiles::CopyNew(const QString& Source, const QString& Target, qint64 Size, QString& Error) {
  // Reset here so that LastCopyOutOfSpace speaks of this call alone, also when it fails before
  // writing.
  FOutOfSpace = false;
  QFile in(Source);
  if (!in.open(QIODevice::ReadOnly)) {
    Error = CannotOpenFileReason(Source, in.errorString());
    return false;
  }
  const QString part = Target + QStringLiteral(".part");
  QFile out(part);
  // NewOnly: a file of that name that someone else left is not ours to
  // replace either.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    Error = QStringLiteral("「%1」を作れません：%2")
                .arg(part, ReasonWithSystemText(kCannotWriteCopy, out.errorString()));
    return false;
  }
  // Defined only once the part file was created here, so a failure never removes one that was
  // there before.
  auto fail = [&](const QString& Why) {
    Error = Why;
    out.close();
    QFile::remove(part);
    return false;
  };
  constexpr qint64 kChunk = 1 << 20;
  QByteArray buffer(int(kChunk), Qt::Uninitialized);
  qint64 copied = 0;
  for (;;) {
    const qint64 got = in.read(buffer.data(), kChunk);
    if (got < 0) return fail(CannotReadFileReason(Source, in.errorString()));
    if (got == 0) break;
    copied += got;
    // A source that grows past the size it was listed with is still being
    // written: stop at once instead of copying an unknown amount.
    if (copied > Size)
      return fail(QStringLiteral("「%1」はコピーの途中で変わりました（まだ書き込まれています）").arg(Source));
    // Written past the file object, so that the system's reason (a full
    // disk above all) reaches the user instead of an unknown error.
    if (!WriteAll(out.handle(), buffer.constData(), got)) {
      const int error = errno;
      FOutOfSpace = IsOutOfSpace(error);
      return fail(QStringLiteral("「%1」に書き込めません：%2").arg(part, WriteFailure(error)));
    }
  }
  // Catches a source that ended early, as when it was cut short after being listed; growth was
  // caught in the loop.
  if (copied != Size)
    return fail(QStringLiteral("「%1」はコピーの途中で変わりました（まだ書き込まれています）").arg(Source));
  if (!out.flush())
    return fail(QStringLiteral("「%1」に書き込めません：%2")
                    .arg(part, ReasonWithSystemText(kCannotWriteCopy, out.errorString())));
  out.close();
  // Closing can itself report an error, so it is checked before the file gets its final name.
  if (out.error() != QFileDevice::NoError)
    return fail(QStringLiteral("「%1」に書き込めません：%2")
                    .arg(part, ReasonWithSystemText(kCannotWriteCopy, out.errorString())));
  if (QFileInfo(part).size() != Size)
    return fail(QStringLiteral("「%1」が最後まで書き込まれていません").arg(part));
  Step(QStringLiteral("copy"), part);
  // QFile::rename never replaces an existing file.
  if (!out.rename(Target))
    return fail(QStringLiteral("コピーに「%1」の名前を付けられません：%2")
                    .arg(Target, ReasonWithSystemText(
                                     QStringLiteral("同じ名前のファイルがあるか、フォルダーに書き込めません"),
                                     out.errorString())));
  Step(QStringLiteral("rename"), Target);
  return true;
}

bool TSerifVoiceFiles::Remove(const QString& Path, QString& Error) {
  QFile file(Path);
  if (file.remove()) {
    Step(QStringLiteral("remove"), Path);
    return true;
  }
  Error = QStringLiteral("「%1」を消せません：%2")
              .arg(Path, ReasonWithSystemText(
                             QStringLiteral("ほかのプログラムが使っているか、フォルダーに書き込めません"),
                             file.errorString()));
  return false;
}

void TSerifVoiceFiles::Flush(const QString& Folder) {
#ifdef __linux__
  // syncfs takes any descriptor on the file system, so opening the folder is enough to cover all
  // the copies in it.
  const int fd = ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
#else
  (void)Folder;
#endif
}

void TSerifVoiceFiles::Step(const QString&, const QString&) {}
