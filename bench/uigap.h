// Measures how long the user-interface thread stays away from its event loop
// while a background fill runs: a 1 ms timer notes the longest time between
// two of its ticks.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace benchui {

struct TUiGap {
  double TotalMs = 0;
  double WorstGapMs = 0;
};

// Calls Start inside a running event loop's measurement and returns when Busy
// answers false (polled every 5 ms).
template <typename TStart, typename TBusy>
TUiGap MeasureUiGap(TStart Start, TBusy Busy) {
  QElapsedTimer clock;
  qint64 last = 0, worst = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    worst = std::max(worst, now - last);
    last = now;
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
  return gap;
}

}  // namespace benchui
