#pragma once

#include <QByteArrayView>
#include <QString>

class TSongData;

// Reads a Standard MIDI File into a song model: tempo points, named tracks
// and notes with their lyrics. It only adds; the model's LoadFromMusicFile
// empties before and rebuilds after. Errors raise ESongReadError ("Invalid SMF
// header", "Invalid Track chunk", "Unsupported SMF division", or a
// message naming the byte where the data ended or went wrong) or EFileError.
class TSongReaderSMF {
 public:
  void LoadFromFile(const QString& FileName, TSongData& SongData);
  void LoadFromBytes(QByteArrayView Bytes, TSongData& SongData);
};
