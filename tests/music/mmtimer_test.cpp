// The preview clock on a counter the tests move: tick lengths, the carried
// remainder, pauses and resumes, the elapsed time, the conversion of counts
// to milliseconds at its limits, and one run on the real window timer.
#include "music/mmtimer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <limits>

namespace {

constexpr std::int64_t kNs = 1000000000;  // a counter in nanoseconds
constexpr std::uint32_t kMax32 = std::numeric_limits<std::uint32_t>::max();

struct TFakeClock {
  std::int64_t Value = 1000;
  TMMTimerClock Clock(std::int64_t Frequency = kNs) {
    return TMMTimerClock([this] { return Value; }, Frequency);
  }
  void AdvanceMs(double Ms) { Value += std::int64_t(Ms * 1000000); }
};

struct TClockRig {
  TFakeClock Fake;
  TMMTimer Timer{nullptr, Fake.Clock()};
  int Events = 0;
  TClockRig() {
    Timer.OnTimer = [this](QObject* Sender) {
      EXPECT_EQ(Sender, &Timer);
      ++Events;
    };
  }
  // One window-timer event after Ms milliseconds.
  std::uint32_t TickAfter(double Ms) {
    Fake.AdvanceMs(Ms);
    Timer.Tick();
    return Timer.GetTickCnt();
  }
};

TEST(MMTimer, DefaultsAndInterval) {
  TMMTimer timer;
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 15u);
  EXPECT_EQ(timer.WindowTimer().interval(), 15);
  EXPECT_EQ(timer.ElapsedTime(), 0u);  // never started
  timer.SetInterval(0);
  EXPECT_EQ(timer.Interval(), 1u);
  EXPECT_EQ(timer.WindowTimer().interval(), 1);
  timer.SetInterval(5);
  EXPECT_EQ(timer.WindowTimer().interval(), 5);
  EXPECT_EQ(timer.WindowTimer().timerType(), Qt::PreciseTimer);
}

TEST(MMTimer, EachTickReportsTheTimeSinceTheLastOne) {
  TClockRig rig;
  rig.Timer.Start();
  rig.Timer.SetEnabled(true);
  EXPECT_TRUE(rig.Timer.WindowTimer().isActive());
  EXPECT_EQ(rig.TickAfter(5), 5u);
  EXPECT_EQ(rig.TickAfter(23), 23u);  // a late tick reports its real length
  EXPECT_EQ(rig.TickAfter(0), 0u);    // a tick on the same instant: nothing to add
  EXPECT_EQ(rig.Events, 3);
  EXPECT_EQ(rig.Timer.ElapsedTime(), 28u);
}

// Ticks of 5.3 ms for ten seconds: per-tick truncation would lose 0.3 ms
// each time (1,887 ticks of 5 ms = 9,435 ms); the carried remainder keeps
// the sum on the clock.
TEST(MMTimer, TheRemainderOfEveryTickIsCarried) {
  TClockRig rig;
  rig.Timer.Start();
  rig.Timer.SetEnabled(true);
  std::uint64_t sum = 0;
  for (int i = 0; i < 1887; ++i) sum += rig.TickAfter(5.3);
  EXPECT_EQ(sum, 10001u);  // 1,887 × 5.3 ms = 10,001.1 ms
  EXPECT_EQ(rig.Timer.ElapsedTime(), 10001u);
}

TEST(MMTimer, PauseKeepsTheElapsedTimeAndResumeMeasuresFromNow) {
  TClockRig rig;
  rig.Timer.Start();
  rig.Timer.SetEnabled(true);
  rig.TickAfter(400.6);
  rig.Fake.AdvanceMs(100);
  rig.Timer.SetEnabled(false);
  EXPECT_FALSE(rig.Timer.WindowTimer().isActive());
  EXPECT_EQ(rig.Timer.GetTickCnt(), 0u);
  EXPECT_EQ(rig.Timer.ElapsedTime(), 500u);
  rig.Fake.AdvanceMs(5000);  // paused: not counted
  EXPECT_EQ(rig.Timer.ElapsedTime(), 500u);
  rig.Timer.Tick();  // a late event of the stopped window timer changes nothing
  EXPECT_EQ(rig.Events, 1);

  rig.Timer.SetEnabled(true);
  EXPECT_EQ(rig.TickAfter(10), 10u);  // not 5,010
  // The pause lost nothing: 500.6 + 10 ms.
  rig.Fake.AdvanceMs(0.5);
  EXPECT_EQ(rig.Timer.ElapsedTime(), 511u);
  rig.Timer.SetEnabled(true);  // already on: the tick base stays
  EXPECT_EQ(rig.TickAfter(3), 3u);

  rig.Timer.Start();  // a new count
  EXPECT_EQ(rig.Timer.ElapsedTime(), 0u);
  EXPECT_EQ(rig.TickAfter(7), 7u);
  EXPECT_EQ(rig.Timer.ElapsedTime(), 7u);
  rig.Timer.Stop();
  EXPECT_FALSE(rig.Timer.Enabled());
}

TEST(MMTimer, TurningOnWithoutStartStartsTheCount) {
  TClockRig rig;
  rig.Fake.AdvanceMs(12345);
  rig.Timer.SetEnabled(true);
  EXPECT_EQ(rig.Timer.ElapsedTime(), 0u);
  EXPECT_EQ(rig.TickAfter(16), 16u);
  EXPECT_EQ(rig.Timer.ElapsedTime(), 16u);
}

TEST(MMTimer, CountsToMilliseconds) {
  struct TCase {
    const char* What;
    std::int64_t Frequency, Ticks;
    std::uint32_t Ms;
  };
  const TCase cases[] = {
      {"performance counter: whole milliseconds", 10000000, 123456789, 12345},
      {"performance counter: negative", 10000000, -5, 0},
      {"performance counter: just below 2^32 ms", 1000, 4294967295LL, kMax32},
      {"performance counter: beyond 2^32 ms", 1000, 4294967296LL, kMax32},
      {"nanoseconds over a century, no overflow", kNs, std::numeric_limits<std::int64_t>::max(), kMax32},
      {"no counter: milliseconds as they are", 0, 4321, 4321},
      {"no counter: negative", -1, -7, 0},
      {"no counter: beyond 2^32", 0, 5000000000LL, kMax32},
  };
  for (const TCase& c : cases) {
    const TMMTimerClock clock([] { return std::int64_t(0); }, c.Frequency);
    EXPECT_EQ(clock.UseQPC(), c.Frequency > 0) << c.What;
    EXPECT_EQ(clock.TicksToMs(c.Ticks), c.Ms) << c.What;
  }
  const TMMTimerClock nanoseconds([] { return std::int64_t(0); }, kNs);
  EXPECT_EQ(nanoseconds.TicksToMs64(std::int64_t(3) * 86400 * kNs), std::int64_t(3) * 86400 * 1000);
}

// A millisecond counter (no performance counter) ticks the same way.
TEST(MMTimer, MillisecondCounter) {
  TFakeClock fake;
  TMMTimer timer(nullptr, fake.Clock(0));
  timer.Start();
  timer.SetEnabled(true);
  fake.Value += 40;
  timer.Tick();
  EXPECT_EQ(timer.GetTickCnt(), 40u);
  EXPECT_EQ(timer.ElapsedTime(), 40u);
}

// The real steady clock and window timer: events come, and their reported
// lengths add up to the time that passed.
TEST(MMTimer, RunsOnTheWindowTimer) {
  TMMTimer timer;
  timer.SetInterval(5);
  std::uint64_t sum = 0;
  int events = 0;
  timer.OnTimer = [&](QObject*) {
    sum += timer.GetTickCnt();
    ++events;
  };
  timer.Start();
  timer.SetEnabled(true);
  QElapsedTimer wall;
  wall.start();
  while (events < 10 && wall.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  timer.Stop();
  ASSERT_GE(events, 10);
  EXPECT_LE(sum, std::uint64_t(timer.ElapsedTime()));
  EXPECT_GE(sum + 5, std::uint64_t(timer.ElapsedTime()));
}

}  // namespace
