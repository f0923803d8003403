#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

// The source of time of the preview clock: a monotonic counter and its
// frequency in counts per second. The default is the system's steady clock
// in nanoseconds; tests hand in a counter they move themselves. A frequency
// of 0 or less means the counter gives milliseconds. Copyable; the counter
// function must stay callable as long as a copy lives.
class TMMTimerClock {
 public:
  using TCounter = std::function<std::int64_t()>;

  TMMTimerClock();
  TMMTimerClock(TCounter Counter, std::int64_t Frequency);

  // The counter now.
  std::int64_t Now() const { return FCounter(); }
  bool UseQPC() const { return FUseQPC; }
  std::int64_t Freq() const { return FFreq; }
  // Whole milliseconds in Ticks counts (0 when negative), at most 4294967295.
  std::uint32_t TicksToMs(std::int64_t Ticks) const;
  // The same in 64 bits, unlimited.
  std::int64_t TicksToMs64(std::int64_t Ticks) const;

 private:
  TCounter FCounter;
  bool FUseQPC = false;
  std::int64_t FFreq = 0;
};

// The music preview's playback clock: a window timer that ticks every
// Interval milliseconds and reports, per tick, the real time since the tick
// before (GetTickCnt), so a late tick does not slow playback down. The
// milliseconds of a tick are counted from one anchor, not per tick: what a
// tick leaves over below a millisecond is carried into the next, so ten
// seconds of ticks add up to 10,000 ms. ElapsedTime adds up the time the
// clock ran across pauses; Start resets it. User-interface thread only.
class TMMTimer : public QObject {
  Q_OBJECT
 public:
  explicit TMMTimer(QObject* AOwner = nullptr, TMMTimerClock Clock = TMMTimerClock());
  ~TMMTimer() override;

  // Restarts the count: elapsed time 0, the next tick measured from now.
  void Start();
  // Turning on runs the window timer and measures the next tick from now
  // (starting the count when never started); turning off keeps the elapsed
  // time. Setting the value it has does nothing.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  void Stop() { SetEnabled(false); }
  // Milliseconds between window-timer events, default 15; 0 is taken as 1.
  std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t Value);

  // Milliseconds between the last two ticks (0 before the first tick after
  // turning on, and while off).
  std::uint32_t GetTickCnt() const { return FLastDeltaMs; }
  // Milliseconds the clock has run since Start, pauses left out; 0 when
  // never started; at most 4294967295.
  std::uint32_t ElapsedTime() const;

  // What every window-timer event does while enabled: measure the tick,
  // then OnTimer. Tests with a clock of their own call it directly.
  void Tick();

  const TMMTimerClock& Clock() const { return FClock; }
  QTimer& WindowTimer() { return FTimer; }

  std::function<void(QObject* Sender)> OnTimer;

 private:
  void StartCount(std::int64_t Now);

  TMMTimerClock FClock;
  QTimer FTimer;
  bool FEnabled = false;
  std::uint32_t FInterval = 15;
  bool FStarted = false;
  std::int64_t FStartTick = 0;
  std::int64_t FLastTick = 0;
  std::int64_t FLastResumeTick = 0;
  std::uint32_t FLastDeltaMs = 0;
  // Counts run before the last resume, kept as counts so that pauses lose
  // nothing to rounding.
  std::int64_t FAccumulatedTicks = 0;
  // Milliseconds already reported by ticks since the last resume.
  std::int64_t FReportedMs = 0;
};
