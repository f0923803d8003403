#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// A caption drawn wider (or, when it wraps, taller) than the room its
// widget leaves for it: the user sees it cut.
struct TCaptionFault {
  QString Where;   // the widget's class and object names, window first
  QString Text;    // the caption as written
  int Needed = 0;  // pixels the caption needs
  int Room = 0;    // pixels it has
};

// Every clipped caption among Window's shown widgets: labels, buttons, tabs,
// header sections, group box titles and property grid captions. The room
// of a widget is what its ancestors leave visible of it, except that a
// scroll area's content counts as whole in each direction the area can
// scroll. A button its ancestors cut, in part or wholly, counts as cut
// whatever its caption; one a tool bar hides in its overflow is not shown
// and not counted. Captions shortened with an ellipsis whose full text is
// the widget's tooltip count as fitting.
QList<TCaptionFault> FindClippedCaptions(QWidget* Window);

QString DescribeCaptionFault(const TCaptionFault& Fault);

// Every clipped caption of every tool window and page the pictures show,
// each as "<picture>: <fault>"; Errors gets the windows that could not be
// shown. Scratch is a folder for the pictures.
QStringList FindClippedCaptionsOfEveryWindow(const QString& Scratch, QStringList& Errors);
