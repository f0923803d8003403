/*
 * Runs a callback and turns whatever it throws into a line of debug output; an empty Proc does
 * nothing.
 */
#include "controls/guardedcall.h"

#include "persistence/debugoutput.h"
#include "persistence/exception.h"

void RunGuarded(const QString& Step, const std::function<void()>& Proc) {
  if (!Proc) return;
  try {
    Proc();
  } catch (const std::exception& E) {
    OutputDebugText(DescribeException(Step, E));
  } catch (...) {
    OutputDebugText(Step + QStringLiteral(" EXCEPTION: unknown"));
  }
}
