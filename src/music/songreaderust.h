#pragma once

#include <QString>

class TSongData;

// Reads a UST singing project (any of its encodings) into a song model on
// track 0: division 480, the project's tempo and the tempo changes of its
// notes, and every note that is no rest, with its lyric. It only adds.
// EFileError when the file cannot be read; nothing in its text is an error.
class TSongReaderUST {
 public:
  void LoadFromFile(const QString& FileName, TSongData& SongData);
  void LoadFromText(const QString& Text, TSongData& SongData);
};
