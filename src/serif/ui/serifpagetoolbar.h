#pragma once

#include <QString>
#include <QToolBar>
#include <functional>

// The tool bar of a dialogue page: buttons ButtonWidth pixels wide with their
// captions under 32 x 32 pictures of the standard action table.
QToolBar* MakeSerifPageToolBar(QWidget* Parent, int ButtonWidth);

// Appends a button; ImageIndex -1 shows no picture. The procedure runs
// guarded: an exception it raises goes to the debug output.
QAction* AddSerifPageButton(QToolBar* ToolBar, const QString& Caption, const QString& Hint, int ImageIndex,
                            std::function<void()> Proc);
