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
// sub-format). RF64 files (past 4 GB) count by the sizes of their "ds64"
// chunk.
double GetWaveDuration(const QString& FileName);
// The same for a device open for reading, read from its current position.
double GetWaveDuration(QIODevice& Device);

// True when a wave file holds nothing a wave can be read from yet: it is
// empty, or holds the first bytes of a RIFF or RF64 header and no more.
// False for everything else, also for a wave of no samples and one whose
// "data" chunk states more than the file holds: whether such a file is
// still being filled is not in its bytes (the folder watch knows whether
// its writer still has it open, or sees it change), and once its writer is
// done it is a wave of the length its bytes give. False too for a file that
// cannot be opened.
bool IsWaveUnfinished(const QString& FileName);
// The same for a device open for reading, read from its current position.
bool IsWaveUnfinished(QIODevice& Device);

// Length of any sound file the media library knows, in whole seconds (halves
// rounded to even); 0 when the file does not exist or its length is unknown.
int GetMediaDuration(const QString& FileName);
