#include "persistence/debugoutput.h"

Q_LOGGING_CATEGORY(lcDebugOutput, "plenvik.debugoutput", QtInfoMsg)

void OutputDebugText(const QString& Text) { qCInfo(lcDebugOutput).noquote() << Text; }
