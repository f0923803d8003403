#pragma once

#include <QLoggingCategory>
#include <QString>

// Diagnostics meant for a developer's debugger, never for the user (the
// stored-file loader's encoding fallback, list-view label editing, the
// beat-sync clean-up). They go to this logging category; tests capture it
// with a message handler.
Q_DECLARE_LOGGING_CATEGORY(lcDebugOutput)

void OutputDebugText(const QString& Text);
