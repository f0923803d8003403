#pragma once

#include <QString>

class TAliasManager;
class TMusicLyricTelop;

// Adds the lyric-caption object to Manager: an input base object of the
// document's caption size, "歌詞テロップ", the document's MaxSec, 30 frames
// and scale 1, carrying the lyric-caption filter for MusicFileName and the
// document (the filter names the document's file). The document is read
// when the text is written; Manager must not outlive it.
void FillLyricTelopAlias(TAliasManager& Manager, const QString& MusicFileName,
                         const TMusicLyricTelop& LyricTelop);

// Hands the captions over through the process's alias writer (cleared
// first). Direct: inserted on Layer at the editor's cursor frame + 1,
// returning ""; a Layer below 0 (none chosen) sends nothing. Otherwise
// written to the writer's temporary alias file, whose name is returned.
// Exception when the alias writer has not been made; EFileError when the
// file cannot be written. User-interface thread only.
QString SendLyricTelop(const QString& MusicFileName, const TMusicLyricTelop& LyricTelop, int Layer,
                       bool Direct);
