#pragma once

#include <QString>

class QIODevice;

// Playing times of sound files in seconds. None of these raises or reports
// anything: every failure gives 0, which callers treat as an unknown length.

// ".wav" (any letter case) through GetWaveDuration, any other file through
// GetMediaDuration; 0 when the file does not exist.
double GetSoundDuration(const QString& FileName);

// Length of a wave file from its "fmt " and "data" chunks; 0 when the file
// does not exist, cannot be read or holds samples of no known frame size
// (known: PCM and IEEE float, plain or as an extensible header's sub-format).
double GetWaveDuration(const QString& FileName);
// The same for a device open for reading, read from its current position.
double GetWaveDuration(QIODevice& Device);

// Length of any sound file the media library knows, in whole seconds (halves
// rounded to even); 0 when the file does not exist or its length is unknown.
int GetMediaDuration(const QString& FileName);
