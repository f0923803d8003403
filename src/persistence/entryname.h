#pragma once

#include <QString>

// True when Name is one entry name inside a folder: not empty, not "." or
// "..", and free of path separators ("/", and "\" from files written on
// Windows) and NUL. Names read from stored files pass this before the system
// opens or deletes what they name.
bool IsPlainEntryName(const QString& Name);
