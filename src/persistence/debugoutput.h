#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QtMessageHandler>

// Diagnostics meant for a developer's debugger, never for the user (the
// stored-file loader's encoding fallback, list-view label editing, the
// beat-sync clean-up). They go to this logging category; tests capture it
// with a message handler.
Q_DECLARE_LOGGING_CATEGORY(lcDebugOutput)

void OutputDebugText(const QString& Text);

// The environment variable that lets the debug output reach the terminal:
// a non-zero number there turns it on.
inline constexpr char kDebugTerminalVariable[] = "PLENVIK_DEBUG_TERMINAL";

// Keeps the debug output off the terminal. While it lives, debug-output
// messages do not reach Qt's own handler, the one that writes to the
// terminal, unless the variable above held a non-zero number when the gate
// was made. Every handler installed before or after it still receives them
// (a test's capture, an editor's own log); every other message goes on
// unchanged. Each deliverable's start-up makes one and frees it at the end;
// make and free it on one thread, one at a time. Freeing puts the earlier
// handler back only while the gate is still the current one.
class TDebugTerminalGate {
 public:
  TDebugTerminalGate();
  ~TDebugTerminalGate();
  TDebugTerminalGate(const TDebugTerminalGate&) = delete;
  TDebugTerminalGate& operator=(const TDebugTerminalGate&) = delete;

  // Whether the gate passes the debug output on: it was asked to, or it sits
  // on a handler other than Qt's own, which then decides.
  bool Open() const;

 private:
  static void Handler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message);
  QtMessageHandler FPrevious = nullptr;
};
