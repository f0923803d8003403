#pragma once

#include <QStringList>

class QWidget;

// Gives the application the program icon and Qt's Japanese texts, registers the six tools and opens
// the window the first argument names (letter case ignored; later arguments
// do not count) or, when it names no tool whose window exists, the tool bar.
// That window is the main window: the program ends when it is destroyed, and
// only then. Returns it.
QWidget* StartDesktop(const QStringList& Arguments);
