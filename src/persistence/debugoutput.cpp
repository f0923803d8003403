#include "persistence/debugoutput.h"

#include <atomic>
#include <cstring>

Q_LOGGING_CATEGORY(lcDebugOutput, "plenvik.debugoutput", QtInfoMsg)

void OutputDebugText(const QString& Text) { qCInfo(lcDebugOutput).noquote() << Text; }

namespace {

// The gate's state, read by its handler on whichever thread logs.
std::atomic<QtMessageHandler> GGatePrevious{nullptr};
std::atomic<bool> GGateDrops{false};

bool IsDebugOutput(const QMessageLogContext& Context) {
  return Context.category && std::strcmp(Context.category, lcDebugOutput().categoryName()) == 0;
}

}  // namespace

TDebugTerminalGate::TDebugTerminalGate() {
  const bool open = qEnvironmentVariableIntValue(kDebugTerminalVariable) != 0;
  // Installing "none" puts Qt's own handler in place and answers the current
  // one; installing that again answers Qt's own, which is how it is known.
  FPrevious = qInstallMessageHandler(nullptr);
  const QtMessageHandler qtOwn = qInstallMessageHandler(FPrevious);
  // The handler may run as soon as it is installed: its state comes first.
  GGatePrevious.store(FPrevious);
  GGateDrops.store(!open && FPrevious == qtOwn);
  qInstallMessageHandler(&TDebugTerminalGate::Handler);
}

TDebugTerminalGate::~TDebugTerminalGate() {
  const QtMessageHandler current = qInstallMessageHandler(FPrevious);
  // A handler installed after the gate stays in place; one that still passes
  // messages on to the gate finds it working, as its state outlives it.
  if (current != &TDebugTerminalGate::Handler) qInstallMessageHandler(current);
}

bool TDebugTerminalGate::Open() const { return !GGateDrops.load(); }

void TDebugTerminalGate::Handler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (GGateDrops.load() && IsDebugOutput(Context)) return;
  // Qt answers its own handler rather than null, so there is always one.
  if (const QtMessageHandler previous = GGatePrevious.load()) previous(Type, Context, Message);
}
