#pragma once

#include <QString>

// The list kinds of the Explorer. Stored as integers in the history file:
// the values are a file format.
enum class TExplorerStyle { esNormal = 0, esPicture = 1, esSound = 2, esAlias = 3 };

// The category of one name by its lower-cased extension (from its last "."):
// alias ".object", then the picture and sound extensions; esNormal for any
// other extension or none.
TExplorerStyle ClassifyFileName(const QString& Name);

// The style of a folder from the names directly inside it (sub-folders
// included): the one category that occurs when exactly one does, otherwise
// esNormal. Names of no category do not count, so pictures beside text files
// still make a picture folder. A folder that cannot be read is empty: esNormal.
TExplorerStyle DetectFolderStyle(const QString& Folder);
