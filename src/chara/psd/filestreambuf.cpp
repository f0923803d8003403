/*
 * Reads numbers, strings and sub-ranges in sequence from file bytes that may be only partly in
 * memory. FPos counts from the start of the file, even in a window, and stays between FBegin and
 * FEnd. Reads that return data need their bytes in the loaded head, while skipping, seeking and
 * opening a window need only the stream's range.
 */
#include "chara/psd/filestreambuf.h"

#include <limits>

namespace {

[[noreturn]] void ThrowBeyondEnd() {
  throw EReadError(
      QStringLiteral("データが途中で終わっています。ファイルが壊れているか、書き込みの途中です"));
}

}  // namespace

TFileStreamBuf::TFileStreamBuf(const QString& AFileName)
    : TFileStreamBuf(std::make_shared<const TFileBytes>(AFileName, std::numeric_limits<qint64>::max())) {}

// Bytes is copied, not moved, because the same call also reads its size.
TFileStreamBuf::TFileStreamBuf(std::shared_ptr<const TFileBytes> Bytes)
    : TFileStreamBuf(Bytes, 0, Bytes->Size()) {}

TFileStreamBuf::TFileStreamBuf(std::shared_ptr<const TFileBytes> Bytes, qint64 Begin, qint64 End)
    : FBytes(std::move(Bytes)), FBegin(Begin), FEnd(End), FPos(Begin) {
  FData = FBytes->Data();
  FHeadEnd = FBytes->HeadSize();
}

void TFileStreamBuf::Seek(qint64 NewPos) {
  // FEnd itself is allowed: it means that nothing is left to read.
  if (NewPos < FBegin || NewPos > FEnd)
    throw EReadError(QStringLiteral("位置 %1 はデータの外です。ファイルが壊れています").arg(NewPos));
  FPos = NewPos;
}

quint8 TFileStreamBuf::ReadByte() {
  RequireInHead(1);
  return FData[FPos++];
}

// The highest byte comes first: 01 02 gives 258.
quint32 TFileStreamBuf::ReadBin(int Length) {
  quint32 value = 0;
  for (int i = 0; i < Length; ++i) value = (value << 8) | ReadByte();
  return value;
}

quint32 TFileStreamBuf::ReadInt(int Length) {
  quint32 value = 0;
  for (int i = 0; i < Length; ++i) {
    const quint32 byte = ReadByte();
    // The lowest byte comes first: 01 02 gives 513. Bytes after the fourth are consumed but do not
    // count, as they would not fit 32 bits.
    if (i < 4) value |= byte << (8 * i);
  }
  return value;
}

void TFileStreamBuf::ReadDumy(qint64 Length) {
  if (Length <= 0) return;
  if (Length > Remaining())
    throw EReadError(
        QStringLiteral("データが途中で終わっています。ファイルが壊れているか、書き込みの途中です"));
  FPos += Length;
}

QByteArray TFileStreamBuf::ReadStr(qint64 Length) {
  if (Length <= 0) return QByteArray();
  if (Length > Remaining())
    throw EReadError(
        QStringLiteral("データが途中で終わっています。ファイルが壊れているか、書き込みの途中です"));
  RequireInHead(Length);
  QByteArray result(reinterpret_cast<const char*>(FData + FPos), qsizetype(Length));
  FPos += Length;
  return result;
}

// The view points into the shared bytes without a copy, so it is valid only as long as they are.
QByteArrayView TFileStreamBuf::ReadView(qint64 Length) {
  RequireInHead(Length);
  if (Length <= 0) return QByteArrayView();
  const QByteArrayView view(FData + FPos, qsizetype(Length));
  FPos += Length;
  return view;
}

QByteArray TFileStreamBuf::ReadStrPascal(int Length) {
  QByteArray result = ReadStr(Length);
  // The length byte before the text counts towards a multiple of four: length 4 makes 5 bytes, so
  // 3 are skipped; length 3 needs none.
  const int used = (Length + 1) % 4;
  if (used != 0) Skip(4 - used);
  return result;
}

QByteArray TFileStreamBuf::ReadStrPascal2(int Length) {
  if (Length == 0) {
    Skip(1);
    return QByteArray();
  }
  QByteArray result = ReadStr(Length);
  // Here the padding is to an even total: length 4 plus its length byte makes 5, so one byte is
  // skipped.
  if (Length % 2 == 0) Skip(1);
  return result;
}

QString TFileStreamBuf::ReadStrUnicodeSizeLenData() {
  const quint32 blockLength = ReadBin(4);
  const quint32 count = ReadBin(4);
  if (blockLength < 4) return QString();
  // The block length includes the 4 bytes of the count: a block of 12 leaves 8 bytes, or four
  // UTF-16 units. The text ends at the first zero unit or after count units.
  const QByteArrayView bytes = ReadView(qint64(blockLength) - 4);
  QString text;
  text.reserve(bytes.size() / 2);
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = char16_t((quint8(bytes[i]) << 8) | quint8(bytes[i + 1]));
    if (unit == 0) break;
    text.append(QChar(unit));
  }
  if (quint32(text.size()) > count) text.truncate(qsizetype(count));
  return text;
}

TFileStreamBuf TFileStreamBuf::Window(qint64 Length) {
  Require(Length);
  const qint64 begin = FPos;
  FPos += Length;
  return TFileStreamBuf(FBytes, begin, begin + Length);
}

void TFileStreamBuf::Require(qint64 Length) const {
  // Comparing with what remains, not adding to FPos, keeps a huge Length from overflowing.
  if (Length < 0 || Length > Remaining()) ThrowBeyondEnd();
}

void TFileStreamBuf::RequireInHead(qint64 Length) const {
  Require(Length);
  if (Length > 0 && Length > FHeadEnd - FPos)
    throw EBeyondHead(
        QStringLiteral("データが途中で終わっています。ファイルが壊れているか、書き込みの途中です"));
}
