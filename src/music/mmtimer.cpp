/*
 * Measures playback time from a monotonic counter and hands it out per timer event. Enabling sets
 * a resume anchor and starts the Qt timer; a timeout then reaches Tick, which converts the counts
 * since that anchor to milliseconds, subtracts what earlier ticks reported, stores the difference
 * and calls OnTimer. ElapsedTime works apart from this: it adds the counts of finished runs to
 * those of the current one, so it survives pauses, while the per-tick figures restart at each
 * resume.
 */
#include "music/mmtimer.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"

namespace {

constexpr std::int64_t kMaxMs32 = std::numeric_limits<std::uint32_t>::max();

std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::uint32_t Limit32(std::int64_t Ms) { return std::uint32_t(Ms < 0 ? 0 : Ms > kMaxMs32 ? kMaxMs32 : Ms); }

}  // namespace

TMMTimerClock::TMMTimerClock() : TMMTimerClock(&SteadyNanoseconds, 1000000000) {}

TMMTimerClock::TMMTimerClock(TCounter Counter, std::int64_t Frequency)
    : FCounter(std::move(Counter)), FUseQPC(Frequency > 0), FFreq(Frequency > 0 ? Frequency : 0) {}

// Rounds down: at 3 counts per second, 7 ticks give 2 * 1000 + 1 * 1000 / 3 = 2333 ms. Without a
// frequency the early return also keeps FFreq = 0 out of the division.
std::int64_t TMMTimerClock::TicksToMs64(std::int64_t Ticks) const {
  if (Ticks <= 0) return 0;
  if (!FUseQPC) return Ticks;
  // Split so that Ticks * 1000 cannot overflow for a fast counter.
  return Ticks / FFreq * 1000 + Ticks % FFreq * 1000 / FFreq;
}

std::uint32_t TMMTimerClock::TicksToMs(std::int64_t Ticks) const { return Limit32(TicksToMs64(Ticks)); }

TMMTimer::TMMTimer(QObject* AOwner, TMMTimerClock Clock) : QObject(AOwner), FClock(std::move(Clock)) {
  FTimer.setTimerType(Qt::PreciseTimer);
  FTimer.setInterval(int(FInterval));
  connect(&FTimer, &QTimer::timeout, this, [this] {
    // The owner's handler renders and paints: nothing it raises may leave the event loop.
    try {
      Tick();
    } catch (const std::exception& E) {
      OutputDebugText(DescribeException(QStringLiteral("MMTimer OnTimer"), E));
    } catch (...) {
      OutputDebugText(QStringLiteral("MMTimer OnTimer EXCEPTION: unknown"));
    }
  });
}

TMMTimer::~TMMTimer() = default;

void TMMTimer::StartCount(std::int64_t Now) {
  FStarted = true;
  FAccumulatedTicks = 0;
  FStartTick = Now;
}

// Leaves FEnabled and FTimer alone, so it can restart the count in mid-run. The anchor and
// FReportedMs must be reset together, or the next tick would subtract milliseconds counted from
// the old anchor.
void TMMTimer::Start() {
  const std::int64_t now = FClock.Now();
  StartCount(now);
  FLastResumeTick = FLastTick = now;
  FReportedMs = 0;
  FLastDeltaMs = 0;
}

void TMMTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  const std::int64_t now = FClock.Now();
  if (Value) {
    if (!FStarted) StartCount(now);
    FLastResumeTick = FLastTick = now;
    FReportedMs = 0;
    FLastDeltaMs = 0;
    FEnabled = true;
    FTimer.start();
  } else {
    if (FStarted && now > FLastResumeTick) FAccumulatedTicks += now - FLastResumeTick;
    FEnabled = false;
    FTimer.stop();
    FLastDeltaMs = 0;
  }
}

void TMMTimer::SetInterval(std::uint32_t Value) {
  FInterval = Value == 0 ? 1 : Value;
  // QTimer takes an int, so a larger value is cut for it while FInterval keeps the requested one.
  FTimer.setInterval(int(std::min<std::uint32_t>(FInterval, std::numeric_limits<int>::max())));
}

std::uint32_t TMMTimer::ElapsedTime() const {
  if (!FStarted) return 0;
  std::int64_t ticks = FAccumulatedTicks;
  if (FEnabled) {
    const std::int64_t now = FClock.Now();
    if (now > FLastResumeTick) ticks += now - FLastResumeTick;
  }
  return FClock.TicksToMs(ticks);
}

void TMMTimer::Tick() {
  if (!FEnabled) return;
  if (!FStarted) Start();
  const std::int64_t now = FClock.Now();
  // Whole milliseconds since the resume, less those already reported: the
  // part of a millisecond a tick leaves over counts in the next one.
  const std::int64_t total = FClock.TicksToMs64(now - FLastResumeTick);
  // Ticks 15.6 ms and 31.2 ms after the resume give totals of 15 and 31, hence deltas of 15 and
  // 16.
  const std::int64_t delta = total - FReportedMs;
  FReportedMs = total > FReportedMs ? total : FReportedMs;
  FLastDeltaMs = Limit32(delta);
  FLastTick = now;
  if (OnTimer) OnTimer(this);
}
