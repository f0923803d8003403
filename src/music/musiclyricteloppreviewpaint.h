#pragma once

#include <QString>

class QImage;
class TMusicLyricTelop;
class TMusicLyricTelopGroupItem;
class TMusicLyricTelopGroupListEx;
class TMusicLyricTelopLayout;
class TSongData;

// The two strips of the timing preview, drawn into a picture the size of
// the strip: pure drawing of a song and a lyric telop document over a
// shared layout, so the window's strips stay thin and the pictures can be
// checked without a window. Colours are those of the timing preview (track
// palette, silver beat and octave lines). Every pointer may be null; none is
// kept. Text is drawn in FontFace, with a Japanese face behind it.

// Black; with song and layout: beat lines with their numbers, octave lines
// and, when TrackIndex is an index of the song's track list, every note of
// every track in its track's colour with its name.
void PaintLyricTelopPianoRollStrip(QImage& Buffer, const TSongData* Song,
                                   const TMusicLyricTelopLayout* Layout, int TrackIndex,
                                   const QString& FontFace);

// Black; with a layout: beat lines of the song, the extents of the lines
// that follow a track and have a row setting, the groups of Syncs with their
// characters (the selected group in red), the ruby characters above them and
// each group's SyncScale below, in bands a key height high (at least 6).
void PaintLyricTelopLyricStrip(QImage& Buffer, const TMusicLyricTelopLayout* Layout, const TSongData* Song,
                               const TMusicLyricTelop* LyricTelop, const TMusicLyricTelopGroupListEx* Syncs,
                               const TMusicLyricTelopGroupItem* SelectGroup, const QString& FontFace);
