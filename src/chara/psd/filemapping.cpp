/*
 * Gives read-only access to a whole file through one pointer, whether the bytes are mapped, read
 * into memory or handed in by the caller. FData points into the mapping or into FBytes, so FBytes
 * must not change after construction.
 */
#include "chara/psd/filemapping.h"

#include <QFileInfo>

#include "persistence/exception.h"

TFileMapping::TFileMapping(const QString& FileName) : FFileName(FileName), FFile(FileName), FFromFile(true) {
  if (!FFile.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, FFile.errorString()));
  const QFileInfo info(FileName);
  FModified = info.lastModified();
  FSize = FFile.size();
  // An empty file is not mapped: FData stays null and FSize is 0.
  if (FSize > 0) {
    if (uchar* mapped = FFile.map(0, FSize)) {
      FData = mapped;
      FMapped = true;
      // FFile stays with the object because the destructor unmaps through it.
      return;
    }
    // Some file systems cannot map: one read of the whole file instead.
    FBytes = FFile.readAll();
    if (FBytes.size() != FSize)
      throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, FFile.errorString()));
    FData = reinterpret_cast<const uchar*>(FBytes.constData());
  }
  FFile.close();
}

TFileMapping::TFileMapping(QByteArray Bytes, const QString& FileName)
    : FFileName(FileName), FBytes(std::move(Bytes)) {
  // Taken from the member, since the parameter has been moved from.
  FData = reinterpret_cast<const uchar*>(FBytes.constData());
  FSize = FBytes.size();
}

TFileMapping::~TFileMapping() {
  if (FMapped) FFile.unmap(const_cast<uchar*>(FData));
}

bool TFileMapping::IsCurrent() const {
  if (!FFromFile) return true;
  const QFileInfo info(FFileName);
  return info.exists() && info.size() == FSize && info.lastModified() == FModified;
}
