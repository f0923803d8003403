#pragma once

#include <sched.h>
#include <sys/resource.h>

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <functional>

// A busy machine, made to order: this thread and the threads it starts share
// one processor, and the threads a step starts get the least of it, as a
// worker does on a machine under load.
class TBusyMachine {
 public:
  TBusyMachine() {
    FPinned = ::sched_getaffinity(0, sizeof FAll, &FAll) == 0;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::max(0, ::sched_getcpu()), &one);
    FPinned = FPinned && ::sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~TBusyMachine() {
    if (FPinned) ::sched_setaffinity(0, sizeof FAll, &FAll);
  }
  TBusyMachine(const TBusyMachine&) = delete;
  TBusyMachine& operator=(const TBusyMachine&) = delete;

  // Runs Step, then gives every thread it started the lowest priority.
  void Starve(const std::function<void()>& Step) {
    const QStringList before = Threads();
    Step();
    for (const QString& thread : Threads())
      if (!before.contains(thread)) ::setpriority(PRIO_PROCESS, id_t(thread.toInt()), 19);
  }

 private:
  static QStringList Threads() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }
  cpu_set_t FAll;
  bool FPinned = false;
};
