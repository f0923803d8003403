#pragma once

#include <QString>

class TSongData;

// Reads a song file into SongData by the file's extension (".mid", ".midi", ".smf",
// ".ust", ".vsq", ".vsqx", any case) and rebuilds it. False for any other
// extension, with the notes, tempos and tracks emptied. A reader's error
// (ESongReadError, EFileError) reaches the caller and leaves SongData
// exactly as it was. User-interface thread only.
bool LoadFromMusicFile(const QString& FileName, TSongData& SongData);

// The song text file of a music file: its name with the extension replaced
// by ".ini" (song.mid and song.ust share song.ini).
QString SongTextFileName(const QString& MusicFileName);
