#include "chara/psd/filebytes.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "persistence/usermessage.h"

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

// Reads up to Length bytes at the file's position into Out; the bytes read.
qint64 ReadFully(QFile& File, char* Out, qint64 Length) {
  qint64 done = 0;
  while (done < Length) {
    const qint64 got = File.read(Out + done, Length - done);
    if (got < 0) throw EFileError(CannotReadFileReason(File.fileName(), File.errorString()));
    if (got == 0) break;
    done += got;
  }
  return done;
}

// A file time the clock has passed by more than any file system's tick (two
// seconds): a later write gets a later time.
bool Settled(const QDateTime& Modified) {
  return Modified.isValid() && Modified.addSecs(2) < QDateTime::currentDateTime();
}

// Reads up to Length bytes at Offset; the bytes read. Rows of a thumbnail
// are many small reads: one system call each where the system has one.
qint64 ReadAt(QFile& File, qint64 Offset, char* Out, qint64 Length) {
#if defined(Q_OS_UNIX)
  const int handle = File.handle();
  qint64 done = 0;
  while (handle >= 0 && done < Length) {
    const ssize_t got = pread(handle, Out + done, size_t(Length - done), off_t(Offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw EFileError(CannotReadFileReason(File.fileName(), QString::fromLocal8Bit(strerror(errno))));
    if (got == 0) return done;
    done += got;
  }
  if (handle >= 0) return done;
#endif
  if (!File.seek(Offset)) return 0;
  return ReadFully(File, Out, Length);
}

}  // namespace

TFileBytes::TFileBytes(const QString& FileName, qint64 HeadLimit) : FFileName(FileName), FFromFile(true) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    throw EFileError(CannotOpenFileReason(FileName, file.errorString()));
  FModified = QFileInfo(FileName).lastModified();
  FSettled = Settled(FModified);
  FSize = file.size();
  FBytes.resize(qsizetype(std::min(FSize, std::max<qint64>(HeadLimit, 0))));
  const qint64 read = ReadFully(file, FBytes.data(), FBytes.size());
  if (read < FBytes.size()) {
    FBytes.truncate(qsizetype(read));
    FSize = read;
  }
}

TFileBytes::TFileBytes(QByteArray Bytes, const QString& FileName)
    : FFileName(FileName), FBytes(std::move(Bytes)) {
  FSize = FBytes.size();
}

bool TFileBytes::IsCurrent() const {
  if (!FFromFile) return true;
  const QFileInfo info(FFileName);
  if (!info.exists() || info.size() != FSize || info.lastModified() != FModified) return false;
  if (FSettled) return true;
  // Written in the tick it was read in, or one since: only the bytes tell.
  // The time is taken first, so that a write after it cannot be missed.
  const bool settled = Settled(FModified);
  QFile file(FFileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  QByteArray now(FBytes.size(), Qt::Uninitialized);
  try {
    if (ReadFully(file, now.data(), now.size()) != now.size() || now != FBytes) return false;
  } catch (const EFileError&) {
    return false;
  }
  if (settled) FSettled = true;
  return true;
}

TFileRangeReader::TFileRangeReader(std::shared_ptr<const TFileBytes> Bytes) : FBytes(std::move(Bytes)) {}
TFileRangeReader::~TFileRangeReader() = default;
TFileRangeReader::TFileRangeReader(TFileRangeReader&&) noexcept = default;
TFileRangeReader& TFileRangeReader::operator=(TFileRangeReader&&) noexcept = default;

QByteArrayView TFileRangeReader::Read(qint64 Offset, qint64 Length) {
  if (InHead(Offset, Length)) return QByteArrayView(FBytes->Data() + Offset, qsizetype(Length));
  // One buffer for the whole pass, grown without copying what it held.
  if (FBuffer.size() < Length) FBuffer = QByteArray(qsizetype(Length), Qt::Uninitialized);
  ReadFromFile(Offset, Length, FBuffer.data());
  return QByteArrayView(FBuffer.constData(), qsizetype(Length));
}

QByteArray TFileRangeReader::ReadCopy(qint64 Offset, qint64 Length) {
  if (InHead(Offset, Length))
    return QByteArray(reinterpret_cast<const char*>(FBytes->Data() + Offset), qsizetype(Length));
  QByteArray out(qsizetype(Length), Qt::Uninitialized);
  ReadFromFile(Offset, Length, out.data());
  return out;
}

void TFileRangeReader::ReadInto(qint64 Offset, qint64 Length, char* Out) {
  if (InHead(Offset, Length)) {
    std::memcpy(Out, FBytes->Data() + Offset, size_t(Length));
    return;
  }
  ReadFromFile(Offset, Length, Out);
}

bool TFileRangeReader::InHead(qint64 Offset, qint64 Length) const {
  if (Offset < 0 || Length < 0 || Offset > FBytes->Size() || Length > FBytes->Size() - Offset)
    throw EReadError(
        QStringLiteral("データが途中で終わっています。ファイルが壊れているか、書き込みの途中です"));
  return Offset + Length <= FBytes->HeadSize();
}

void TFileRangeReader::ReadFromFile(qint64 Offset, qint64 Length, char* Out) {
  if (!FFile) {
    auto file = std::make_unique<QFile>(FBytes->FileName());
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
      throw EFileError(CannotOpenFileReason(FBytes->FileName(), file->errorString()));
    FFile = std::move(file);
  }
  // The file may have been cut since its head was read: a short read is an
  // error here, never a fault.
  if (ReadAt(*FFile, Offset, Out, Length) < Length)
    throw EReadError(QStringLiteral("「%1」は読み込んだ後に書き換えられ、今はバイト位置 %2 "
                                    "より前で終わっています。「更新」で読み込み直してください")
                         .arg(FBytes->FileName())
                         .arg(Offset + Length));
}
