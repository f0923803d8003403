#pragma once

#include <QString>

class TAliasManager;
class TMusicPianoRoll;

// Where SendPianoRoll hands the object.
enum class TPianoRollSendTarget { Editor, File };

// Adds the piano-roll object to Manager: an input base object of the
// document's base size, "ピアノロール", its longest note's end as MaxSec, 30
// frames and scale 1, carrying the piano-roll filter of the document (which
// names the document's file). The document is read, never kept.
void FillPianoRollAlias(TAliasManager& Manager, const TMusicPianoRoll& PianoRoll);

// Hands the document's piano-roll object over through the process's alias
// writer (cleared first). Editor: inserted on Layer at the editor's cursor
// frame + 1, returning ""; a Layer below 0 (no layer chosen) sends nothing.
// File: written to the writer's temporary alias file, whose name is
// returned. Exception when the alias writer has not been made; EFileError
// when the file cannot be written. User-interface thread only.
QString SendPianoRoll(const TMusicPianoRoll& PianoRoll, int Layer, TPianoRollSendTarget Target);
