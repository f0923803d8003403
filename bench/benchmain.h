// The main of the benchmarks that draw or show widgets.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>
#include <functional>

namespace benchui {

// Runs the benchmarks the command line asks for under an application object
// of class TApp (QApplication for widgets, QGuiApplication for fonts), on
// the offscreen platform unless QT_QPA_PLATFORM names another. The object is
// made here on the stack, before any benchmark runs: it goes before the
// program's static objects do, so it is freed while Qt still works.
template <typename TApp>
// BeforeExit runs after the last benchmark, while the object is still there:
// for widgets a benchmark keeps across its runs.
int RunBenchmarksWith(int argc, char** argv, const std::function<void()>& BeforeExit = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApp app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (BeforeExit) BeforeExit();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchui
