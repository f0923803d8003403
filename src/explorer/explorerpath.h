#pragma once

#include <QString>
#include <QStringList>

// Paths as the Explorer tool keeps them. Paths compare exactly: the file
// system is case-sensitive.

// The one form of a folder in the history, the folder table and the views:
// the path with "." and ".." parts and repeated delimiters resolved, followed
// by exactly one "/". A file's folder and the folder itself so give the same
// text. Empty stays empty.
QString NormalFolderPath(const QString& Folder);

// The last part of a folder path, without its delimiter ("/a/Media/" ->
// "Media"); the root gives "/".
QString LastPathPart(const QString& Folder);

// The display name a new entry gets: the text after the last "/", cut before
// its last "." when it has one ("my.song.wav" -> "my.song", "Clips" -> "Clips").
QString EntryNameOf(const QString& Path);

// Full paths of every entry directly inside Folder (which ends with "/"):
// files, sub-folders, hidden and special entries and broken links, without
// "." and "..", sorted by name in code-unit order. Empty when the folder
// cannot be read.
QStringList ListFolderEntries(const QString& Folder);

// The names (not paths) of the same entries, unsorted.
QStringList FolderEntryNames(const QString& Folder);
