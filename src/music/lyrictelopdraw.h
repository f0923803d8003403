#pragma once

#include <QImage>

class TMusicLyricTelop;
class TMusicLyricTelopConfigRowList;
class TMusicLyricTelopItem;

// Painting caption lines into a frame picture. Every position is clipped to
// the picture, so lines beyond its edges draw only what lies inside.
// User-interface thread only.

// How far the colour wipe has crossed a group at Sec, 0..1: 0 up to its
// start, 1 from its end on, and at once 1 after the start of a group
// without length.
double LyricWipeProgress(double StartSec, double EndSec, double Sec);

// Copies the columns FromColumn up to, not including, ToColumn of Source,
// with their full height, opaque, to the picture's (X + FromColumn, Y), so a
// column keeps its place relative to X. Ranges outside either picture are cut.
void CopyPictureColumns(QImage& Target, qint64 X, qint64 Y, const QImage& Source, qint64 FromColumn,
                        qint64 ToColumn);

// Draws the line's before pictures, still (a line that follows no track).
// Nothing outside StartSec - StartOffset <= Sec < EndSec + EndOffset of its
// row setting.
void RenderLineNoMotion(QImage& Target, const TMusicLyricTelopItem& Line, double Sec,
                        TMusicLyricTelopConfigRowList& Rows);
// Draws the line with a left-to-right wipe from the before to the after
// colour across every group, lyric and ruby alike, following the group's
// times. Same time window as RenderLineNoMotion.
void RenderLineMotionColorLR(QImage& Target, const TMusicLyricTelopItem& Line, double Sec,
                             TMusicLyricTelopConfigRowList& Rows);

// Paints the lines of Document visible at Sec over Target (not cleared),
// first laying out, at Target's size, each line whose pictures are not made.
// Where several visible lines share a row (the same height above the bottom)
// only one is drawn: once any of them has begun, the one that began last;
// before that, the one that begins first.
void DrawLyricTelopFrame(QImage& Target, TMusicLyricTelop& Document, double Sec);

// Paints the before pictures of every lyric and ruby character of Line at
// their places: the still sample of the style pages.
void DrawLyricTelopLine(QImage& Target, const TMusicLyricTelopItem& Line);
