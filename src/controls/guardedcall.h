#pragma once

#include <QString>
#include <functional>

// Runs Proc and keeps any exception it raises from leaving the event handler
// that called it: the failure goes to the debug output as
// "<Step> EXCEPTION: <class> <message>". Owners' callbacks may save files or
// reach the editor, so every control calls them through this.
void RunGuarded(const QString& Step, const std::function<void()>& Proc);
