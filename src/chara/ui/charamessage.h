#pragma once

#include <QString>

class QWidget;

// Shows Message to the user in an error box beside Owner's window without
// waiting for it: the box may come up while a list paints or a worker's
// request is served, where a nested event loop must not run.
// Notice: a notice (what the window cannot draw), shown with the warning
// icon instead of the error icon.
void ShowCharaMessage(QWidget* Owner, const QString& Message, bool Notice = false);
