#include "chara/psd/filebytes.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Reads up to Length bytes at the file's position into Out; the bytes read.
qint64 ReadFully(QFile& File, char* Out, qint64 Length) {
  qint64 done = 0;
  while (done < Length) {
    const qint64 got = File.read(Out + done, Length - done);
    if (got < 0)
      throw EFileError(
          QStringLiteral("Cannot read file \"%1\". %2").arg(File.fileName(), File.errorString()));
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace

TFileBytes::TFileBytes(const QString& FileName, qint64 HeadLimit) : FFileName(FileName), FFromFile(true) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
  FModified = QFileInfo(FileName).lastModified();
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
  return info.exists() && info.size() == FSize && info.lastModified() == FModified;
}

TFileRangeReader::TFileRangeReader(std::shared_ptr<const TFileBytes> Bytes) : FBytes(std::move(Bytes)) {}
TFileRangeReader::~TFileRangeReader() = default;
TFileRangeReader::TFileRangeReader(TFileRangeReader&&) noexcept = default;
TFileRangeReader& TFileRangeReader::operator=(TFileRangeReader&&) noexcept = default;

QByteArrayView TFileRangeReader::Read(qint64 Offset, qint64 Length) {
  if (Offset < 0 || Length < 0 || Offset > FBytes->Size() || Length > FBytes->Size() - Offset)
    throw EReadError(QStringLiteral("Read beyond end of buffer"));
  if (Offset + Length <= FBytes->HeadSize())
    return QByteArrayView(FBytes->Data() + Offset, qsizetype(Length));
  if (!FFile) {
    auto file = std::make_unique<QFile>(FBytes->FileName());
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
      throw EFileError(
          QStringLiteral("Cannot open file \"%1\". %2").arg(FBytes->FileName(), file->errorString()));
    FFile = std::move(file);
  }
  // One buffer for the whole pass, grown without copying what it held.
  if (FBuffer.size() < Length) FBuffer = QByteArray(qsizetype(Length), Qt::Uninitialized);
  // The file may have been cut since its head was read: a short read is an
  // error here, never a fault.
  if (!FFile->seek(Offset) || ReadFully(*FFile, FBuffer.data(), Length) < Length)
    throw EReadError(
        QStringLiteral("The file \"%1\" ends before byte %2 now: it was changed on disk after it was loaded")
            .arg(FBytes->FileName())
            .arg(Offset + Length));
  return QByteArrayView(FBuffer.constData(), qsizetype(Length));
}
