#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

// The bytes of one whole file, read-only: memory-mapped where the system
// allows it (pages are touched only where a reader looks), else read once.
// The mapping lives as long as its owner; readers share it by shared_ptr.
class TFileMapping {
 public:
  // Opens and maps FileName (other programs may keep writing it); EFileError
  // naming the file when it cannot be opened or read.
  explicit TFileMapping(const QString& FileName);
  // Bytes already in memory; FileName is only remembered (may be empty).
  explicit TFileMapping(QByteArray Bytes, const QString& FileName = QString());
  ~TFileMapping();
  TFileMapping(const TFileMapping&) = delete;
  TFileMapping& operator=(const TFileMapping&) = delete;

  const uchar* Data() const { return FData; }
  qint64 Size() const { return FSize; }
  QString FileName() const { return FFileName; }
  // True when the bytes came from a file on disk (not from memory).
  bool IsFromFile() const { return FFromFile; }
  // True while the file on disk has the size and modification time it had
  // when it was mapped; always true for bytes from memory.
  bool IsCurrent() const;

 private:
  QString FFileName;
  QFile FFile;
  QByteArray FBytes;
  const uchar* FData = nullptr;
  qint64 FSize = 0;
  QDateTime FModified;
  bool FFromFile = false;
  bool FMapped = false;
};
