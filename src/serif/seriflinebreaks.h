#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The text edits of the line list box, as pure functions of a line's Voice.
// A break is a CR LF pair; breaks are numbered from 0, left to right. All
// positions count code points, so a surrogate pair is never split.

// The number of CR LF pairs in Voice.
int LineBreakCount(const QString& Voice);

// Moves break LineIndex one character to the left. Without that break, a
// Voice longer than one character gets a new break before its last
// character. A break at the start, or right after another break, stays.
QString MoveLineBreakPrev(const QString& Voice, int LineIndex);

// Moves break LineIndex one character to the right; moved past the last
// character it disappears. A break right before another break, or no break
// LineIndex, leaves Voice as it is.
QString MoveLineBreakNext(const QString& Voice, int LineIndex);

// Voice without trailing blanks and control characters; when that ends in
// Full or Half, that character is removed, else Full is appended. An empty
// or blank Voice stays as it is.
QString ToggleLineEnding(const QString& Voice, QChar Full, QChar Half);

// The height of a line list item: one text row per line feed of Text plus
// one, the speaker band (LineHeight + 2) and the margins above and below.
inline constexpr int kMsgItemMargin = 6;
int MsgItemHeight(const QString& Text, int LineHeight);

// The marker drawn after each of Rows text rows of an item: "▼" after the
// row that ends in the selected break LineIndex, "↓" after the other rows
// that end in a break, "←" after the last row.
QStringList RowMarkers(int Rows, int LineIndex);

// Black or white, whichever reads on Back: white when the luminance
// 0.299 R + 0.587 G + 0.114 B is below Threshold. The line and cast lists
// use 186, the scenario lists 128, so a mid-tone speaker colour reads
// differently on the two.
inline constexpr int kLineListContrast = 186;
inline constexpr int kScenarioListContrast = 128;
QColor ContrastColor(const QColor& Back, int Threshold = kLineListContrast);
