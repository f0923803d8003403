#pragma once

#include <QList>
#include <QString>
#include <optional>

class TAliasManager;
class TExplorerFilePicturelItem;
class TExplorerFileSoundItem;

// Frames of the sound object a dragged sound entry becomes: it starts at
// frame 0 and lasts Length frames; Positions are its mid positions, where a
// fade-in ends (modes 1 and 3) and a fade-out begins (modes 2 and 3), in
// that order.
struct TSoundAliasFrames {
  int Length = 0;
  QList<int> Positions;
};

// The frames of a sound of Duration seconds at FrameSec seconds per frame:
// Length is Duration / FrameSec rounded up; the fade frames are rounded to
// the nearest frame, halves to even, and clamped so that
// 0 <= fade-in end <= fade-out start <= Length (fades longer than the sound
// meet, the fade-in keeping its frame). Nothing for a sound without length or
// a frame time that is not positive.
std::optional<TSoundAliasFrames> SoundAliasFrames(double Duration, double FrameSec, int FadeMode,
                                                  double FadeIn, double FadeOut);

// Length of a dragged picture's object: three seconds in frames, rounded to
// the nearest frame, halves to even; at least 1.
int PictureAliasFrameLength(double FrameSec);

// Clears Manager (its object name emptied), adds the sound object of Sound
// on layer 0 from frame 0 and writes the temporary alias file. Returns its
// path, or "" when the sound has no length (nothing is written then).
// EAliasError or EFileError when the file cannot be written.
QString MakeSoundAlias(TAliasManager& Manager, const TExplorerFileSoundItem& Sound, double FrameSec);
// The same for a picture: a three-second picture object.
QString MakePictureAlias(TAliasManager& Manager, const TExplorerFilePicturelItem& Picture, double FrameSec);
