/*
 * Reads the last-write times of the plain files in one folder and works out what was added,
 * deleted or modified since an earlier reading. The caller keeps the earlier snapshot and passes
 * it to each comparison, which replaces it with the state to compare with next. Snapshot keys are
 * full paths, so both readings must name the folder alike.
 */
#include "persistence/foldersnapshot.h"

#include <QDirIterator>
#include <QFileInfo>

QStringList DefaultWatchExtFilters() {
  return {QStringLiteral(".crdownload"), QStringLiteral(".tmp"), QStringLiteral(".part")};
}

QString FolderWithDelimiter(const QString& Folder) {
  // "/" is chopped to nothing and gets its slash back.
  QString result = Folder;
  while (result.endsWith(QLatin1Char('/'))) result.chop(1);
  return result + QLatin1Char('/');
}

bool IsFilteredExtension(QStringView FileName, const QStringList& Filters) {
  // A name such as ".part" counts wholly as extension, and one without a dot is never filtered.
  const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  const QString extension = FileName.sliced(dot).toString().toLower();
  return Filters.contains(extension);
}

TFolderSnapshot TakeFolderSnapshot(const QString& Folder, const QStringList& LowerExtFilters) {
  TFolderSnapshot snapshot;
  const QString prefix = FolderWithDelimiter(Folder);
  // System brings in broken links and special files too: every entry that is
  // not a folder counts, as the listing of any attributes would.
  QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isDir() || IsFilteredExtension(info.fileName(), LowerExtFilters)) continue;
    snapshot.insert(prefix + info.fileName(), info.lastModified().toMSecsSinceEpoch());
  }
  return snapshot;
}

TFolderChanges CompareFolderSnapshots(TFolderSnapshot& Last, const TFolderSnapshot& Current, qint64 NowMs,
                                      int& Pending) {
  TFolderChanges changes;
  TFolderSnapshot next;
  next.reserve(Current.size());
  Pending = 0;
  for (auto it = Current.cbegin(); it != Current.cend(); ++it) {
    const auto last = Last.constFind(it.key());
    if (last == Last.cend()) {
      changes.Added.append(it.key());
      next.insert(it.key(), it.value());
    } else if (last.value() != it.value() && NowMs - last.value() <= 1000) {
      ++Pending;
      // With a recorded time of 10000 and a new one of 10600, a call at 10900 lands here; one at
      // 11001 still sees the difference and reports it.
      next.insert(it.key(), last.value());
    } else {
      if (last.value() != it.value()) changes.Modified.append(it.key());
      next.insert(it.key(), it.value());
    }
  }
  for (auto it = Last.cbegin(); it != Last.cend(); ++it)
    if (!Current.contains(it.key())) changes.Deleted.append(it.key());
  Last = std::move(next);
  return changes;
}
