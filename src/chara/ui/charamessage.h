#pragma once

#include <QString>

class QWidget;

// Shows Message to the user in a warning box beside Owner's window without
// waiting for it: the box may come up while a list paints or a worker's
// request is served, where a nested event loop must not run.
void ShowCharaMessage(QWidget* Owner, const QString& Message);
