#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Removal on disk that never follows a link: a link met on the way is removed
// or left as a link, and what it points at is never changed, opened or
// deleted. Any thread; nothing here is shared.

// Deletes Folder with everything in it. It and the folders below get the
// owner's read, write and search permission first where they lack it, as
// deleting their entries needs it; files and links keep theirs. False when
// Folder is a link or not a folder, or when something could not be deleted
// (what could be is gone).
bool RemoveFolderTree(const QString& Folder);

// Removes the regular files directly in Folder whose name Matches accepts;
// links, folders and every other kind of entry stay. Returns the names removed.
QStringList RemoveRegularFiles(const QString& Folder, const std::function<bool(const QString&)>& Matches);

// The writer's own temporary beside FileName: FileName + kSaveTemporaryMark +
// six random ASCII letters. The mark is the program's own, so no name a user
// gives a copy ("Scene.ini.backup") can ever take that form.
inline constexpr char kSaveTemporaryMark[] = ".plenvik-save-";
inline constexpr int kSaveTemporaryLetters = 6;

// Removes what an atomic save of FileName killed between writing and renaming
// left beside it: regular files named as the temporaries SaveWholeFile makes
// (above) that have not changed for a minute, so a save that another process
// is making right now keeps its file. Nothing else is ever removed; the
// temporaries of versions before the mark (FileName + "." + six letters) stay,
// as a user's own copy can have such a name too. Only looks when FileName
// exists: replacing a file is when such names are made even with unnamed
// temporary files, and a folder of thousands of new cache pictures is not
// read again for each one.
void RemoveSaveLeftovers(const QString& FileName);
