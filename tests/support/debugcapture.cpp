/*
 * Diverts one logging category into the live capture, found through a global because Qt's handler
 * is a plain function; other messages go on to the previous handler.
 */
#include "support/debugcapture.h"

#include <cstring>

namespace {
TDebugOutputCapture* GActiveCapture = nullptr;
}

TDebugOutputCapture::TDebugOutputCapture() {
  // Set before installing, so the handler has its capture from the first message.
  GActiveCapture = this;
  FPrevious = qInstallMessageHandler(&TDebugOutputCapture::Handler);
}

TDebugOutputCapture::~TDebugOutputCapture() {
  qInstallMessageHandler(FPrevious);
  GActiveCapture = nullptr;
}

void TDebugOutputCapture::Handler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (GActiveCapture && Context.category && std::strcmp(Context.category, "plenvik.debugoutput") == 0) {
    GActiveCapture->FTexts.append(Message);
    return;
  }
  if (GActiveCapture && GActiveCapture->FPrevious) GActiveCapture->FPrevious(Type, Context, Message);
}
