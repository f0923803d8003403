// Core headers and the picture and painting headers of Qt Gui.
#include "core.h"

#include <QColor>
#include <QImage>
#include <QPainter>
