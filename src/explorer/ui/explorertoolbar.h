#pragma once

#include <QString>

class QAction;
class QImage;
class QToolBar;

// The Explorer pages' tool bars: captions under 32-pixel pictures on buttons
// 54 pixels high and at least 39 wide, in a bar as high as its buttons, so
// that the panes below keep their designed room.
void SetupExplorerToolBar(QToolBar& Bar);

// Adds a button to a bar made by SetupExplorerToolBar; Hint empty for none.
QAction* AddExplorerButton(QToolBar& Bar, const QString& Caption, const QString& Hint, const QImage& Image);
