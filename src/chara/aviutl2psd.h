#pragma once

#include <QString>

class TAliasManager;
class TCharaPSDItem;
class TPSDImageAviUtl2;

// Fills Manager (cleared first) with one character object: the input base
// object standing for the canvas of Image (the loaded PSD FileName), then the
// costume's filters in the editor's order (eye blink, talk and song lip sync,
// one per animation that has patterns, one expression filter per element of
// Image) as the costume's styles turn them on, and the PSD view filter last.
// Config may be null: only the base object and the PSD view filter then.
// The writers refer to Image's elements and to Config until Manager is
// cleared.
void FillCharaPSD(TAliasManager& Manager, const QString& FileName, TPSDImageAviUtl2& Image,
                  const TCharaPSDItem* Config);

// FillCharaPSD into the process's alias writer, then writes the temporary
// alias file and returns its path. EAliasError when a value would break the
// text, EFileError when the file cannot be written.
QString SendCharaPSD(const QString& FileName, TPSDImageAviUtl2& Image, const TCharaPSDItem* Config);
