#pragma once

#include <QString>

class QIODevice;

// Playing times of sound files in seconds. None of these raises or reports
// anything: every failure gives 0, which callers treat as an unknown length.

// ".wav" (any letter case) through GetWaveDuration, any other file through
// GetMediaDuration; 0 when the file does not exist.
double GetSoundDuration(const QString& FileName);

// Length of a wave file from its "fmt " chunk and the bytes of its "data"
// chunk that the file holds (never more than the chunk states); 0 when the
// file does not exist, cannot be read or holds samples of no known frame
// size (known: PCM and IEEE float, plain or as an extensible header's
// sub-format).
double GetWaveDuration(const QString& FileName);
// The same for a device open for reading, read from its current position.
double GetWaveDuration(QIODevice& Device);

// True when a wave file looks as its writer leaves it before it is done:
// empty, the start of a RIFF header only, or a "data" chunk that holds no
// byte or fewer bytes than it states (the final size written ahead, or the
// 0xFFFFFFFF placeholder of a streaming writer). False for a complete wave,
// for a file that is no RIFF wave, for a RIFF header without a "data"
// chunk and for a file that cannot be opened.
bool IsWaveUnfinished(const QString& FileName);
// The same for a device open for reading, read from its current position.
bool IsWaveUnfinished(QIODevice& Device);

// Length of any sound file the media library knows, in whole seconds (halves
// rounded to even); 0 when the file does not exist or its length is unknown.
int GetMediaDuration(const QString& FileName);
