#pragma once

#include <QByteArray>
#include <QString>

class TSongData;

// Reads a VOCALOID project (".vsqx", also given ".vsq") into a song model:
// the master track's resolution, tempo changes and time signature and, for a
// "vsq4" project, every track's notes with their lyrics. A "vsq3" project
// gives its master track only. It only adds. Errors raise ESongReadError
// ("Unsupported VSQX version", or the XML error with its line and column)
// or EFileError.
class TSongReaderVSQX {
 public:
  void LoadFromFile(const QString& FileName, TSongData& SongData);
  void LoadFromBytes(const QByteArray& Bytes, TSongData& SongData);
};
