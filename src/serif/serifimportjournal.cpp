#include "serif/serifimportjournal.h"

#include <QFile>
#include <QUrl>

#include "persistence/exception.h"
#include "persistence/textfile.h"

namespace {

// One line per source: the path and the copy's name percent-encoded (so a
// tab or a line break in a name cannot split a record), then the size and
// the last write of the source.
constexpr char kSeparator = '\t';

QByteArray Encode(const QString& Text) { return QUrl::toPercentEncoding(Text); }
QString Decode(const QByteArray& Bytes) { return QUrl::fromPercentEncoding(Bytes); }

}  // namespace

QString ImportJournalFile(const QString& Folder) { return Folder + QStringLiteral("VoiceImport.journal"); }

QList<TSerifImportRecord> LoadImportJournal(const QString& Folder) {
  QList<TSerifImportRecord> records;
  QFile file(ImportJournalFile(Folder));
  // The journal is a few lines per pair; anything far larger is not ours.
  constexpr qint64 kMaxJournalBytes = 16 << 20;
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxJournalBytes) return records;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (const QByteArray& line : lines) {
    const QList<QByteArray> fields = line.trimmed().split(kSeparator);
    if (fields.size() != 4) continue;
    bool sizeOk = false, timeOk = false;
    TSerifImportRecord record;
    record.Source = Decode(fields[0]);
    record.Copy = Decode(fields[1]);
    record.State.Size = fields[2].toLongLong(&sizeOk);
    record.State.Modified = fields[3].toLongLong(&timeOk);
    if (sizeOk && timeOk && !record.Source.isEmpty()) records.append(record);
  }
  return records;
}

void SaveImportJournal(const QString& Folder, const QList<TSerifImportRecord>& Records) {
  const QString name = ImportJournalFile(Folder);
  if (Records.isEmpty()) {
    if (QFile::exists(name) && !QFile::remove(name))
      throw EFileError(
          QStringLiteral("「%1」を消せません：ほかのプログラムが使っているか、フォルダーに書き込めません")
              .arg(name));
    return;
  }
  QByteArray bytes;
  for (const TSerifImportRecord& record : Records)
    bytes += Encode(record.Source) + kSeparator + Encode(record.Copy) + kSeparator +
             QByteArray::number(record.State.Size) + kSeparator + QByteArray::number(record.State.Modified) +
             '\n';
  SaveWholeFile(name, bytes);
}
