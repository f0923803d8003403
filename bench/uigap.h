// Measures how long the user-interface thread stays away from its event loop
// while a background fill runs: a 1 ms timer notes the longest time between
// two of its ticks, and the most processor time the thread itself spent
// between two ticks. On a busy machine the first includes the time the
// system let the thread wait; the second is the work our code did in one go.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <ctime>

namespace benchui {

struct TUiGap {
  double TotalMs = 0;
  double WorstGapMs = 0;
  // When the worst gap ended, from the start: tells a slow start (Start
  // itself) from a stall while the fill runs.
  double WorstGapEndMs = 0;
  // The thread's own processor time in its longest stretch of work.
  double WorstBusyMs = 0;
};

// The calling thread's processor time in nanoseconds.
inline qint64 ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Calls Start inside a running event loop's measurement and returns when Busy
// answers false (polled every 5 ms).
template <typename TStart, typename TBusy>
TUiGap MeasureUiGap(TStart Start, TBusy Busy) {
  QElapsedTimer clock;
  qint64 last = 0, worst = 0, worstEnd = 0;
  qint64 lastCpu = ThreadCpuNs(), worstBusy = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (now - last > worst) {
      worst = now - last;
      worstEnd = now;
    }
    last = now;
    const qint64 cpu = ThreadCpuNs();
    worstBusy = std::max(worstBusy, cpu - lastCpu);
    lastCpu = cpu;
  });
  QEventLoop loop;
  QTimer done;
  done.setInterval(5);
  QObject::connect(&done, &QTimer::timeout, [&] {
    if (!Busy()) loop.quit();
  });
  clock.start();
  tick.start();
  done.start();
  Start();
  loop.exec();
  TUiGap gap;
  gap.TotalMs = double(clock.nsecsElapsed()) / 1e6;
  gap.WorstGapMs = double(worst) / 1e6;
  gap.WorstGapEndMs = double(worstEnd) / 1e6;
  gap.WorstBusyMs = double(worstBusy) / 1e6;
  return gap;
}

}  // namespace benchui
