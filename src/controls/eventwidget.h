#pragma once

class QWidget;

// The widget that receives a control's mouse and drag events: the viewport of
// a scroll area (list views, list boxes), the control itself otherwise.
QWidget* EventWidgetOf(QWidget* Control);
