#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

#include "chara/psd/filemapping.h"
#include "persistence/exception.h"

// Reading past the bytes a reader may use, or a seek outside them.
PLENVIK_DECLARE_EXCEPTION(EReadError, Exception)

// Bounds-checked big-endian reader over a window of a file's bytes. Positions
// are file offsets; a window made with Window() cannot read outside its
// section, so a wrong length inside a section never reaches the next one.
// Copies share the bytes; each has its own position.
class TFileStreamBuf {
 public:
  // Maps the whole file (EFileError when it cannot be opened or read).
  explicit TFileStreamBuf(const QString& AFileName);
  // Reads the whole of Mapping, which must not be null.
  explicit TFileStreamBuf(std::shared_ptr<const TFileMapping> Mapping);

  qint64 Position() const { return FPos; }
  // End of the readable window (the file size for a whole-file reader).
  qint64 Size() const { return FEnd; }
  qint64 Remaining() const { return FEnd - FPos; }
  QString FileName() const { return FMapping->FileName(); }
  const std::shared_ptr<const TFileMapping>& Mapping() const { return FMapping; }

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
  // fewer remain. Valid while the mapping lives.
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
  TFileStreamBuf(std::shared_ptr<const TFileMapping> Mapping, qint64 Begin, qint64 End);

  std::shared_ptr<const TFileMapping> FMapping;
  const uchar* FData = nullptr;
  qint64 FBegin = 0;
  qint64 FEnd = 0;
  qint64 FPos = 0;
};
