#pragma once

#include <QByteArray>
#include <QString>

class TSongData;

// Reads a VOCALOID3 ("vsq3") or VOCALOID4 ("vsq4") project (".vsqx", also
// given ".vsq") into a song model: the master track's resolution, tempo
// changes and time signature, and every track's notes with their lyrics. It
// only adds. Errors raise ESongReadError ("Unsupported VSQX version", a
// VOCALOID2 sequence, or the XML error with its line and column) or EFileError.
class TSongReaderVSQX {
 public:
  void LoadFromFile(const QString& FileName, TSongData& SongData);
  void LoadFromBytes(const QByteArray& Bytes, TSongData& SongData);
};
