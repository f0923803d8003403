#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The plain files directly inside a folder, by full path, with their
// last-write times in milliseconds since the epoch (UTC).
using TFolderSnapshot = QHash<QString, qint64>;

// The extensions whose files a folder watch ignores unless told otherwise:
// the partial files of downloads and writers.
QStringList DefaultWatchExtFilters();

// The folder with exactly one trailing "/", the form every reported path starts with.
QString FolderWithDelimiter(const QString& Folder);

// True when the file name's extension (from its last ".", the dot included),
// lower-cased, is one of the lower-case Filters.
bool IsFilteredExtension(QStringView FileName, const QStringList& Filters);

// Every plain file directly inside Folder (hidden ones too; sub-folders are
// not entered) whose extension is not filtered. Empty when the folder is gone.
TFolderSnapshot TakeFolderSnapshot(const QString& Folder, const QStringList& LowerExtFilters);

struct TFolderChanges {
  QStringList Added, Deleted, Modified;
};

// Compares Current with Last and makes Last the state to compare with next
// time. A file whose time changed is reported as modified only when its
// recorded time is more than one second older than NowMs: a writer that is
// still busy is left alone. Such a file keeps its recorded time in Last, so a
// later call reports it once the second has passed. Pending receives the
// number of files held back that way.
TFolderChanges CompareFolderSnapshots(TFolderSnapshot& Last, const TFolderSnapshot& Current, qint64 NowMs,
                                      int& Pending);
