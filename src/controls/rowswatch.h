#pragma once

#include <functional>

class QAbstractItemView;
class QObject;

// Runs Changed after every change of View's rows (inserted, removed, moved,
// reset or laid out anew) and of its selection, until Context goes. View
// must keep the model and the selection model it has now. User-interface
// thread only.
void WatchRowsAndSelection(QAbstractItemView& View, QObject* Context, const std::function<void()>& Changed);
