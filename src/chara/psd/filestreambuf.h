#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

#include "chara/psd/filebytes.h"
#include "persistence/exception.h"

// A read inside the file but past the head held in memory: the reader needs
// a longer head. Only a reader over a partial head raises it.
PLENVIK_DECLARE_EXCEPTION(EBeyondHead, EReadError)

// Bounds-checked big-endian reader over a window of a file's bytes. Positions
// are file offsets; a window made with Window() cannot read outside its
// section, so a wrong length inside a section never reaches the next one.
// Bounds are those of the whole file; bytes are read from its head, and a
// read past the head raises EBeyondHead. Copies share the bytes; each has its
// own position.
class TFileStreamBuf {
 public:
  // Reads the whole file (EFileError when it cannot be opened or read).
  explicit TFileStreamBuf(const QString& AFileName);
  // Reads Bytes, which must not be null.
  explicit TFileStreamBuf(std::shared_ptr<const TFileBytes> Bytes);

  qint64 Position() const { return FPos; }
  // End of the readable window (the file size for a whole-file reader).
  qint64 Size() const { return FEnd; }
  qint64 Remaining() const { return FEnd - FPos; }
  QString FileName() const { return FBytes->FileName(); }
  const std::shared_ptr<const TFileBytes>& Bytes() const { return FBytes; }

  // "Seek position %d out of range" outside [window start, Size()].
  void Seek(qint64 NewPos);
  void Skip(qint64 Count) { Seek(FPos + Count); }
  // "Read beyond end of buffer" at the end.
  quint8 ReadByte();
  // Length bytes as one unsigned big-endian number, exact for 1, 2 and 4
  // bytes (longer numbers keep their low 32 bits); nothing read for <= 0.
  quint32 ReadBin(int Length);
  // The same in little-endian order.
  quint32 ReadInt(int Length);
  // Skips Length bytes (nothing for <= 0); "ReadDumy beyond end of buffer",
  // with the position unchanged, when that passes the end.
  void ReadDumy(qint64 Length);
  // "ReadStr beyond end of buffer" when fewer bytes remain.
  QByteArray ReadStr(qint64 Length);
  // The next Length bytes without a copy; "Read beyond end of buffer" when
  // fewer remain. Valid while the bytes live.
  QByteArrayView ReadView(qint64 Length);
  // A string whose length byte the caller read, padded with that byte to a
  // multiple of 4.
  QByteArray ReadStrPascal(int Length);
  // The same padded to an even size; a zero length still occupies one byte.
  QByteArray ReadStrPascal2(int Length);
  // Block length L and character count N, then L - 4 bytes of UTF-16 BE text;
  // the text ends at its first NUL and at N characters.
  QString ReadStrUnicodeSizeLenData();

  // A reader of the next Length bytes (its positions are file offsets), after
  // which this reader continues; "Read beyond end of buffer" when fewer remain.
  TFileStreamBuf Window(qint64 Length);
  // "Read beyond end of buffer" unless Length bytes remain.
  void Require(qint64 Length) const;

 private:
  TFileStreamBuf(std::shared_ptr<const TFileBytes> Bytes, qint64 Begin, qint64 End);
  // Require(Length), then EBeyondHead unless those bytes are in the head.
  void RequireInHead(qint64 Length) const;

  std::shared_ptr<const TFileBytes> FBytes;
  const uchar* FData = nullptr;
  qint64 FHeadEnd = 0;
  qint64 FBegin = 0;
  qint64 FEnd = 0;
  qint64 FPos = 0;
};
