#pragma once

#include <QStringList>

// Appends to List every file among Paths whose extension, lower-cased,
// equals one of Exts lower-cased (entries with the dot: ".psd"). A folder is
// searched with its sub-folders: its own files by name, then each sub-folder
// by name, depth first; links to folders inside it are not followed, so a
// link loop ends. A given path that is a file is taken by itself; anything
// else is skipped. Duplicates stay. Nothing happens when List is nullptr.
void CollectFilesByExt(const QStringList& Paths, const QStringList& Exts, QStringList* List);
