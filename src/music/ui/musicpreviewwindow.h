#pragma once

#include <QBoxLayout>
#include <QMargins>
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
// Puts Window where its bounds file says, or keeps where it is when there is
// no file yet.
void RestoreMusicPreviewBounds(QWidget& Window, TRTTIFormBounds& Bounds);
// Writes Window's bounds to its file.
void SaveMusicPreviewBounds(QWidget& Window, TRTTIFormBounds& Bounds);

// A layout of Parent with the given margins and no spacing.
QBoxLayout* MakeMusicPreviewBox(QWidget* Parent, QBoxLayout::Direction Direction,
                                const QMargins& Margins = QMargins());
// A fixed-size button that never takes the focus from the picture.
QPushButton* MakeMusicPreviewButton(QWidget* Parent, const QString& Caption, int Width, int Height);
