#include "persistence/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <functional>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/fileremoval.h"
#include "persistence/savefailures.h"
#include "persistence/saveorder.h"
#include "persistence/textencoding.h"
#include "persistence/usermessage.h"

QStringList SplitTextLines(QStringView Text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = Text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.append(Text.mid(start, i - start).toString());
    if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(Text.mid(start).toString());
  return lines;
}

QString JoinTextLines(const QStringList& Lines) {
  qsizetype total = 0;
  for (const QString& line : Lines) total += line.size() + 2;
  QString text;
  text.reserve(total);
  for (const QString& line : Lines) {
    text += line;
    text += QLatin1String("\r\n");
  }
  return text;
}

QStringView TrimControlView(QStringView Text) {
  qsizetype begin = 0, end = Text.size();
  while (begin < end && Text[begin].unicode() <= 0x20) ++begin;
  while (end > begin && Text[end - 1].unicode() <= 0x20) --end;
  return Text.mid(begin, end - begin);
}

QString TrimControl(QStringView Text) { return TrimControlView(Text).toString(); }

QString TrimControlLeft(QStringView Text) {
  qsizetype begin = 0;
  while (begin < Text.size() && Text[begin].unicode() <= 0x20) ++begin;
  return Text.mid(begin).toString();
}

QString TrimControlLeft(const QString& Text) {
  if (Text.isEmpty() || Text.front().unicode() > 0x20) return Text;
  return TrimControlLeft(QStringView(Text));
}

QString LowerAsciiLetters(const QString& Text) {
  QString lower = Text;
  for (QChar& c : lower)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return lower;
}

QByteArray ReadWholeFile(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) throw EFileError(CannotOpenFileReason(FileName, file.errorString()));
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EFileError(CannotReadFileReason(FileName, file.errorString()));
  return bytes;
}

QStringList LoadTextFileStrictUtf8(const QString& FileName) {
  return SplitTextLines(LoadTextStrictUtf8(FileName));
}

QString LoadTextStrictUtf8(const QString& FileName) {
  return DecodeStrictUtf8(ReadWholeFile(FileName), FileName);
}

QString DecodeStrictUtf8(QByteArrayView Bytes, const QString& FileName) {
  QByteArrayView body(Bytes);
  const qsizetype skipped = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  body = body.sliced(skipped);
  bool highByte = false;
  qsizetype offset = 0;
  if (!IsValidUTF8(body, highByte, &offset))
    throw EEncodingError(QStringLiteral("「%1」は正しい UTF-8 ではありません（バイト位置 %2）")
                             .arg(FileName)
                             .arg(offset + skipped));
  return QString::fromUtf8(body);
}

namespace {

// A save that failed with the system's Error: kept with its bytes until a
// later save of the file succeeds, so the windows can keep it in view and
// ask before their values go, and raised as EFileError. Create: the file
// could not even be made.
[[noreturn]] void FailSave(const QString& FileName, const QByteArray& Bytes, bool Create, int Error) {
  const QString reason = SystemErrorReason(Error);
  TSaveFailures::Instance().Failed(FileName, CannotSaveFileMessage(FileName, reason), Bytes);
  throw EFileError(
      (Create ? QStringLiteral("「%1」を作れません：%2") : QStringLiteral("「%1」に書き込めません：%2"))
          .arg(FileName, reason));
}

// Gives the file open as Fd the name Name (a link to it); false with errno
// when it cannot.
bool NameOpenFile(int Fd, const QByteArray& Name) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(Fd);
  return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Hands Make names beside Path, Path + the writer's mark + six letters (the
// names RemoveSaveLeftovers knows and no user's copy has), until it makes one
// that was not taken. False with errno, and Temporary empty, when none could
// be made.
bool MakeTemporary(const QByteArray& Path, QByteArray& Temporary,
                   const std::function<bool(const QByteArray&)>& Make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    Temporary = Path + kSaveTemporaryMark;
    for (int i = 0; i < kSaveTemporaryLetters; ++i) {
      const int letter = int(QRandomGenerator::global()->bounded(52));
      Temporary += char(letter < 26 ? 'A' + letter : 'a' + letter - 26);
    }
    if (Make(Temporary)) return true;
    if (errno != EEXIST) break;
  }
  const int error = errno;  // EEXIST when every name tried was taken
  Temporary.clear();
  errno = error;
  return false;
}

void WriteWholeFile(const QString& FileName, const QByteArray& Bytes) {
  RemoveSaveLeftovers(FileName);
  const QByteArray path = QFile::encodeName(FileName);
  // The new file replaces whatever stands at the path by a rename, which
  // never follows a link there: a link planted at a stored file's name is
  // replaced, and the file it points at, perhaps outside the folder, is
  // never created or written.
  struct stat existing;
  const bool exists = !path.isEmpty() && ::lstat(path.constData(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) FailSave(FileName, Bytes, true, EISDIR);
  if (exists && S_ISREG(existing.st_mode) && ::access(path.constData(), W_OK) != 0)
    FailSave(FileName, Bytes, true, errno);
  if (path.isEmpty()) FailSave(FileName, Bytes, true, ENOENT);
  // The file is written unnamed where the system allows it, and named only
  // once it is whole: a folder watch (the Explorer's, a voice folder's) never
  // sees a half-written file under a name of its own.
  const QByteArray folder = QFile::encodeName(QFileInfo(FileName).path());
  QByteArray temporary;
  // Naming it goes through /proc, which a container may lack.
  int fd = ::access("/proc/self/fd", X_OK) == 0
               ? ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
               : -1;
  const bool unnamed = fd >= 0;
  // Elsewhere it is made under a temporary name, opened without following a link.
  if (!unnamed)
    MakeTemporary(path, temporary, [&fd](const QByteArray& Name) {
      fd = ::open(Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      return fd >= 0;
    });
  if (fd < 0) FailSave(FileName, Bytes, true, errno);
  const auto fail = [&](int Error) {
    ::close(fd);
    if (!temporary.isEmpty()) ::unlink(temporary.constData());
    FailSave(FileName, Bytes, false, Error);
  };
  // A short write sets no error; the next attempt meets the system's reason.
  for (qsizetype done = 0; done < Bytes.size();) {
    const ssize_t written = ::write(fd, Bytes.constData() + done, size_t(Bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail(written < 0 ? errno : EIO);
    done += written;
  }
  // A replaced file keeps who may read it; a new one takes the user's mask.
  if (exists && S_ISREG(existing.st_mode) && ::fchmod(fd, existing.st_mode & 07777) != 0) fail(errno);
  // On the disk before the rename, so a crash leaves the old file or the
  // new one whole, never an empty one.
  if (::fsync(fd) != 0) fail(errno);
  if (unnamed) {
    // A new file takes its name at once; one that replaces another (or is
    // made meanwhile) takes a temporary name for the rename.
    if (exists || !NameOpenFile(fd, path)) {
      if (!exists && errno != EEXIST) fail(errno);
      if (!MakeTemporary(path, temporary, [fd](const QByteArray& Name) { return NameOpenFile(fd, Name); }))
        fail(errno);
    }
  }
  if (::close(fd) != 0) {
    const int error = errno;
    if (!temporary.isEmpty()) ::unlink(temporary.constData());
    FailSave(FileName, Bytes, false, error);
  }
  if (temporary.isEmpty()) return;  // named in place above
  if (::rename(temporary.constData(), path.constData()) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    FailSave(FileName, Bytes, false, error);
  }
}

}  // namespace

void SaveWholeFile(const QString& FileName, const QByteArray& Bytes) {
  SaveWholeFileInOrder(TSaveTicket(FileName), Bytes);
}

bool SaveWholeFileInOrder(const TSaveTicket& Ticket, const QByteArray& Bytes) {
  return RunInOrder(Ticket, [&] {
    WriteWholeFile(Ticket.FileName(), Bytes);
    // A failure records itself where it is raised (FailSave); a save that
    // ends here clears the file's failure, when it had one.
    TSaveFailures::Instance().Saved(Ticket.FileName());
  });
}

void SaveTextFileUtf8(const QString& FileName, const QStringList& Lines, TByteOrderMark Mark) {
  QByteArray bytes;
  if (Mark == TByteOrderMark::With) bytes = QByteArrayLiteral("\xEF\xBB\xBF");
  bytes += JoinTextLines(Lines).toUtf8();
  SaveWholeFile(FileName, bytes);
}

QString DecodeStoredText(QByteArrayView Bytes, const QString& FileName) {
  qsizetype bad = -1;
  switch (ClassifyStoredText(Bytes, &bad)) {
    case TStoredEncoding::Utf8:
      return QString::fromUtf8(Bytes.startsWith("\xEF\xBB\xBF") ? Bytes.sliced(3) : Bytes);
    case TStoredEncoding::Utf16LE:
      return DecodeUtf16(Bytes.sliced(2), false);
    case TStoredEncoding::Utf16BE:
      return DecodeUtf16(Bytes.sliced(2), true);
    case TStoredEncoding::Ansi:
      OutputDebugText(
          bad >= 0 ? QStringLiteral("UTF-8 読み込み失敗: Invalid UTF-8 byte sequence at offset %1").arg(bad)
                   : QStringLiteral("半角カナだけの UTF-8 に見えるため Shift-JIS として読み込み"));
      OutputDebugText(QStringLiteral("Shift-JIS で再読み込み成功"));
      return DecodeAnsi(Bytes);
    case TStoredEncoding::Damaged:
      break;
  }
  const bool isUtf16 = Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF");
  const QString message = QStringLiteral("「%1」は壊れたバイトを含む %2 です（最初の壊れたバイトの位置 %3）")
                              .arg(FileName, isUtf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8"))
                              .arg(bad);
  OutputDebugText(
      (isUtf16 ? QStringLiteral("UTF-16 読み込み失敗: ") : QStringLiteral("UTF-8 読み込み失敗: ")) + message);
  throw EEncodingError(message);
}

bool LoadTextUtf8OrAnsi(QStringList& Lines, const QString& FileName, QString* Failure) {
  if (Failure) Failure->clear();
  if (!QFileInfo::exists(FileName)) return false;
  try {
    Lines = SplitTextLines(DecodeStoredText(ReadWholeFile(FileName), FileName));
    return true;
  } catch (const Exception& e) {
    if (Failure) *Failure = e.Message();
    return false;
  }
}

QString LoadTextFileDetectEncoding(const QString& FileName) {
  return DecodeTextDetectEncoding(ReadWholeFile(FileName));
}
