#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Collects the debug-output texts (OutputDebugText) written while it lives.
// One at a time, on the test's thread.
class TDebugOutputCapture {
 public:
  TDebugOutputCapture();
  ~TDebugOutputCapture();
  TDebugOutputCapture(const TDebugOutputCapture&) = delete;
  TDebugOutputCapture& operator=(const TDebugOutputCapture&) = delete;

  QStringList Texts() const { return FTexts; }

 private:
  static void Handler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message);
  QStringList FTexts;
  QtMessageHandler FPrevious = nullptr;
};
