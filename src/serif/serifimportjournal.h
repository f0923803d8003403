#pragma once

#include <QList>
#include <QString>

#include "serif/serifvoicefiles.h"

// The record an import keeps, in the project folder, of the sources it has
// copied and not yet deleted. A kill can stop an import between the save of
// the documents that name the copies and the deletion of the sources; the
// record tells the next import which sources in the watched folder are
// already imported (their copy is named), so they are deleted rather than
// imported twice, and which copies were never named, so they go instead.

// One source file and the name of its copy inside the project folder. A
// record without a copy names a source whose import was rolled back (a kill
// before the scene was saved, a full disk): it is still in the watched
// folder and is imported when watching resumes, not left there as if it
// had been present before watching began.
struct TSerifImportRecord {
  QString Source;         // full path in the watched folder
  TSerifFileState State;  // of the source when it was copied
  QString Copy;           // file name inside the project folder; empty: rolled back
  bool RolledBack() const { return Copy.isEmpty(); }
  friend bool operator==(const TSerifImportRecord&, const TSerifImportRecord&) = default;
};

// The record's file inside the project folder Folder (with a trailing "/").
QString ImportJournalFile(const QString& Folder);

// The records of Folder's journal; none when it is missing or unreadable.
// A damaged line is skipped: its source is then never deleted, which is the
// safe way to fail.
QList<TSerifImportRecord> LoadImportJournal(const QString& Folder);

// Writes the records through the safe writer (EFileError on failure), or
// removes the file when there are none (EFileError when it stays).
void SaveImportJournal(const QString& Folder, const QList<TSerifImportRecord>& Records);
