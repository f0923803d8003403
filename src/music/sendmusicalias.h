#pragma once

#include <QString>
#include <functional>

class TAliasManager;

// Hands the objects Fill adds over through the process's alias writer
// (cleared first). Direct: inserted on Layer at the editor's cursor frame
// + 1, returning ""; a Layer below 0 (none chosen) sends nothing and Fill is
// not called. Otherwise written to the writer's temporary alias file, whose
// name is returned. Exception when the alias writer has not been made;
// EFileError when the file cannot be written. User-interface thread only.
QString SendMusicAlias(int Layer, bool Direct, const std::function<void(TAliasManager& Manager)>& Fill);
