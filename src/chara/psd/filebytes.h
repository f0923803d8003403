#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <memory>

#include "persistence/exception.h"

class QFile;

// Reading past the bytes a reader may use, or a seek outside them.
PLENVIK_DECLARE_EXCEPTION(EReadError, Exception)

// The bytes of one file in owned memory: all of it, or the head a reader
// asked for. Nothing is mapped, so another program that cuts or rewrites the
// file meanwhile can give a reader old bytes, new bytes or a short read, but
// never a fault. Readers share it by shared_ptr; it never changes.
class TFileBytes {
 public:
  // Reads the first HeadLimit bytes of FileName (all of a shorter file) with
  // one read (other programs may keep writing it). A file cut while it is
  // read counts as the bytes read. EFileError naming the file when it cannot
  // be opened or read.
  TFileBytes(const QString& FileName, qint64 HeadLimit);
  // Bytes already in memory, the whole "file"; FileName is only remembered.
  explicit TFileBytes(QByteArray Bytes, const QString& FileName = QString());

  // The head: HeadSize() bytes from offset 0.
  const uchar* Data() const { return reinterpret_cast<const uchar*>(FBytes.constData()); }
  qint64 HeadSize() const { return FBytes.size(); }
  // The file's size when its head was read.
  qint64 Size() const { return FSize; }
  bool IsComplete() const { return HeadSize() == FSize; }
  QString FileName() const { return FFileName; }
  // True when the bytes came from a file on disk (not from memory).
  bool IsFromFile() const { return FFromFile; }
  // True while the file on disk has the size and modification time it had
  // when its head was read and, while that time is too recent to tell a
  // later write by (see below), still the same head; always true for bytes
  // from memory. User-interface thread (or the one thread that owns the
  // image); the bytes themselves may be read from any thread.
  bool IsCurrent() const;

 private:
  QString FFileName;
  QByteArray FBytes;
  qint64 FSize = 0;
  QDateTime FModified;
  bool FFromFile = false;
  // A file is written with the file system's clock, which ticks coarsely
  // (a few milliseconds, two seconds on some disks): a save in the same
  // tick as the one read keeps the time. Until the clock has passed the
  // file's time by more than a tick, its head is compared as well.
  mutable std::atomic<bool> FSettled{true};
};

// Reads ranges of the file behind a TFileBytes, for one pass over it (one
// render): ranges inside the head come from memory, others from the file,
// which is opened at the first such read and closed with the reader.
class TFileRangeReader {
 public:
  explicit TFileRangeReader(std::shared_ptr<const TFileBytes> Bytes);
  ~TFileRangeReader();
  TFileRangeReader(TFileRangeReader&&) noexcept;
  TFileRangeReader& operator=(TFileRangeReader&&) noexcept;

  const TFileBytes& Bytes() const { return *FBytes; }
  // Length bytes at Offset, valid until the next Read. "Read beyond end of
  // buffer" (EReadError) when they end past Bytes().Size(); EReadError naming
  // the file when it has become shorter since; EFileError when it cannot be
  // opened.
  QByteArrayView Read(qint64 Offset, qint64 Length);
  // The same bytes in an array of their own, read straight into it.
  QByteArray ReadCopy(qint64 Offset, qint64 Length);
  // The same bytes into Out, which has room for Length.
  void ReadInto(qint64 Offset, qint64 Length, char* Out);

 private:
  // True when the range lies in the head; raises as Read does outside Size().
  bool InHead(qint64 Offset, qint64 Length) const;
  void ReadFromFile(qint64 Offset, qint64 Length, char* Out);

  std::shared_ptr<const TFileBytes> FBytes;
  std::unique_ptr<QFile> FFile;
  QByteArray FBuffer;
};
