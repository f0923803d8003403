// Gui headers and the widgets every window is built from.
#include "gui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
