#include "persistence/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/fileremoval.h"
#include "persistence/textencoding.h"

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
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, file.errorString()));
  return bytes;
}

QStringList LoadTextFileStrictUtf8(const QString& FileName) {
  const QByteArray bytes = ReadWholeFile(FileName);
  QByteArrayView body(bytes);
  const qsizetype skipped = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  body = body.sliced(skipped);
  bool highByte = false;
  qsizetype offset = 0;
  if (!IsValidUTF8(body, highByte, &offset))
    throw EEncodingError(QStringLiteral("File \"%1\" is not valid UTF-8 (byte offset %2)")
                             .arg(FileName)
                             .arg(offset + skipped));
  return SplitTextLines(QString::fromUtf8(body));
}

void SaveWholeFile(const QString& FileName, const QByteArray& Bytes) {
  RemoveSaveLeftovers(FileName);
  QSaveFile file(FileName);
  // Unbuffered, and the flush checked all the same: QSaveFile keeps up to
  // 16 KB in its buffer and commit() loses an error of that last flush, so a
  // full disk would empty the file behind a save that reported success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
  const auto fail = [&] {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, reason));
  };
  // A short write sets no error; the next attempt meets the system's reason.
  for (qsizetype done = 0; done < Bytes.size();) {
    const qint64 written = file.write(Bytes.constData() + done, Bytes.size() - done);
    if (written <= 0) fail();
    done += written;
  }
  if (!file.flush()) fail();
  if (!file.commit())
    throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, file.errorString()));
}

void SaveTextFileUtf8(const QString& FileName, const QStringList& Lines, TByteOrderMark Mark) {
  QByteArray bytes;
  if (Mark == TByteOrderMark::With) bytes = QByteArrayLiteral("\xEF\xBB\xBF");
  bytes += JoinTextLines(Lines).toUtf8();
  SaveWholeFile(FileName, bytes);
}

bool LoadTextUtf8OrAnsi(QStringList& Lines, const QString& FileName) {
  if (!QFileInfo::exists(FileName)) return false;
  QByteArray bytes;
  QString failure;
  try {
    bytes = ReadWholeFile(FileName);
    QByteArrayView body(bytes);
    const qsizetype skipped = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    body = body.sliced(skipped);
    bool highByte = false;
    qsizetype offset = 0;
    if (IsValidUTF8(body, highByte, &offset)) {
      Lines = SplitTextLines(QString::fromUtf8(body));
      return true;
    }
    failure = QStringLiteral("Invalid UTF-8 byte sequence at offset %1").arg(offset + skipped);
  } catch (const Exception& e) {
    failure = e.Message();
  }
  OutputDebugText(QStringLiteral("UTF-8 読み込み失敗: ") + failure);
  try {
    Lines = SplitTextLines(DecodeAnsi(ReadWholeFile(FileName)));
    OutputDebugText(QStringLiteral("Shift-JIS で再読み込み成功"));
    return true;
  } catch (const Exception& e) {
    OutputDebugText(QStringLiteral("Shift-JIS 読み込みも失敗: ") + e.Message());
    return false;
  }
}

QString LoadTextFileDetectEncoding(const QString& FileName) {
  return DecodeTextDetectEncoding(ReadWholeFile(FileName));
}
