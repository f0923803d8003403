#pragma once

#include <QBoxLayout>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;
class TRTTIFormBounds;

// What the music tool's two "プレビュー" windows share: their frame, their
// stored bounds and the bare layouts and buttons of their bars.

// Titles Window "プレビュー" in 12-pixel "Segoe UI", sizes it Width × Height
// and keeps its bounds in BoundsFile of the data sub-folder "Music".
void SetUpMusicPreviewWindow(QWidget& Window, TRTTIFormBounds& Bounds, const QString& BoundsFile, int Width,
                             int Height);
// Puts Window where its bounds file says. Without a file yet it goes beside
// the window of its owner (the music window) where the screen has room,
// clear of the other windows that window has shown, its size cut to the room
// there but not below Minimum (client sizes); with no owner shown it is
// centred on the screen.
void RestoreMusicPreviewBounds(QWidget& Window, TRTTIFormBounds& Bounds, const QSize& Minimum);

// The frame of a window of size Wanted (grown to Minimum at least) placed
// beside Anchor inside Area: to its right, else its left, else below, else
// above, from Anchor's top (left) edge or stacked after one of Taken and
// moved back onto Area where it would run out, never over Anchor or any of
// Taken; cut to the room there when the whole size does not fit, but not
// below Minimum. Where no side has that room: on the roomiest side, clear of Anchor
// and cut to its room; where none has any, at Anchor's right edge.
QRect PlaceBesideWindow(const QRect& Anchor, const QSize& Wanted, const QSize& Minimum, const QRect& Area,
                        const QList<QRect>& Taken);
// Writes Window's bounds to its file.
void SaveMusicPreviewBounds(QWidget& Window, TRTTIFormBounds& Bounds);

// A layout of Parent with the given margins and no spacing.
QBoxLayout* MakeMusicPreviewBox(QWidget* Parent, QBoxLayout::Direction Direction,
                                const QMargins& Margins = QMargins());
// A fixed-size button that never takes the focus from the picture.
QPushButton* MakeMusicPreviewButton(QWidget* Parent, const QString& Caption, int Width, int Height);
