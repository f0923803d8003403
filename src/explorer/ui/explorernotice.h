#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the Explorer tells the user when an action did nothing: a refusal
// (nothing to act on, or not allowed) or a failure (a file that could not be
// read or written). The kind chooses the icon the user sees.
enum class TExplorerNotice { enRefusal, enFailure };

using TExplorerNoticeEvent = std::function<void(const QString& Message, TExplorerNotice Kind)>;

// The message box of a notice: the information icon for a refusal, the
// error icon for a failure. Modal; returns once the user closed it.
void ShowExplorerNotice(QWidget* Parent, const QString& Message, TExplorerNotice Kind);
