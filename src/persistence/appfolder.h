#pragma once

#include <QString>

// The per-user data folder. Its root is process-wide state, chosen once by
// module start-up ("Plenvik", CreateModuleObjects) and read by every tool
// window and the alias writer. Call from the user-interface thread.

// Empties the root and chooses it again: "<Name>/" under the first of the
// Documents folder, the local application-data folder (LOCALAPPDATA, else
// the XDG data home) and the common application-data folder (ProgramData,
// when set) that exists or can be created, and that we can write to; else
// under the temporary folder, but only as a private folder of the user's own
// (mode 0700, owned by the user, no link), which the debug output reports.
// The root stays empty when none can be had.
void SetAppFolderRoot(const QString& Name);

// The root with a trailing "/", or "" when none was found.
QString AppFolderRoot();

// "" when the root is empty; the root when Sub is blank; otherwise
// root + Sub + "/", created with all missing levels (a failure to create is
// not reported; the path is returned all the same).
QString GetAppSubFolder(const QString& Sub);

// True when Path is a folder that exists or could be created with all its
// missing levels; false for an empty path or on any error.
bool ForceFolder(const QString& Path);
