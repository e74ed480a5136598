// The threaded timer on real threads. Intervals are short; only order, counts and lower bounds
// of spacing are checked, so a slow machine cannot make them fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "helpers/headless_app.h"
#include "helpers/plain_loop.h"
#include "support/thdtimer/thdtimer.h"

namespace {

using platform::Millis;
using support::TThreadedTimer;

// Counts the calls handed to the loop, so a test can wait until a worker is blocked in its
// hand-over.
class CountingLoop : public platform::PlainLoop {
public:
  void Post(std::function<void()> call) override {
    PlainLoop::Post(std::move(call));
    ++posts;
  }
  std::atomic<int> posts = 0;
};

struct RealThreadTimerTest : testing::Test {
  CountingLoop* loop = new CountingLoop;
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(loop)};
  constexpr static Millis kTimeout = 10000;
};

struct Tick {
  Millis start, end;
  std::thread::id thread;
};

TEST_F(RealThreadTimerTest, TicksRunOnTheMainThreadAndTheNextWaitFollowsTheTick) {
  std::vector<Tick> ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer([&](base::TObject*) {
    Millis start = loop->Now();
    if (ticks.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(70));
    ticks.push_back({start, loop->Now(), std::this_thread::get_id()});
  });
  ASSERT_TRUE(loop->RunUntil([&] { return ticks.size() == 4; }, kTimeout));
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ticks[i].thread, std::this_thread::get_id());
    // No catch-up after the slow first tick: every wait starts when the tick before it ended
    // (1 ms of slack for the millisecond clock's truncation).
    if (i > 0) {
      EXPECT_GE(ticks[i].start, ticks[i - 1].end + 19);
    }
  }
}

TEST_F(RealThreadTimerTest, DisabledInItsTickItWaitsAFullIntervalAfterReEnabling) {
  std::vector<Millis> ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(15);
  timer.SetOnTimer([&](base::TObject*) {
    ticks.push_back(loop->Now());
    timer.SetEnabled(false);
  });
  ASSERT_TRUE(loop->RunUntil([&] { return ticks.size() == 1; }, kTimeout));
  loop->RunFor(60);
  EXPECT_EQ(ticks.size(), 1u);
  timer.SetInterval(40);
  Millis reenabled = loop->Now();
  timer.SetEnabled(true);
  ASSERT_TRUE(loop->RunUntil([&] { return ticks.size() == 2; }, kTimeout));
  EXPECT_GE(ticks[1], reenabled + 39);
}

TEST_F(RealThreadTimerTest, DestructionWhileTheWorkerIsHandingOverATickReturnsAndDropsIt) {
  int ticks = 0;
  auto* timer = new TThreadedTimer(nullptr);
  timer->SetInterval(5);
  timer->SetOnTimer([&](base::TObject*) { ++ticks; });
  while (loop->posts == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  delete timer;
  loop->RunFor(30);
  EXPECT_EQ(ticks, 0);
}

TEST_F(RealThreadTimerTest, ManyTimersTickIndependently) {
  std::vector<int> counts(4, 0);
  std::vector<std::unique_ptr<TThreadedTimer>> timers;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    timers.push_back(std::make_unique<TThreadedTimer>(nullptr));
    timers[i]->SetInterval(static_cast<std::uint16_t>(5 + 5 * i));
    timers[i]->SetThreadPriority(i % 2 ? support::tpLower : support::tpHigher);
    timers[i]->SetOnTimer([&counts, i](base::TObject*) { ++counts[i]; });
  }
  auto allTicked = [&] { return std::ranges::all_of(counts, [](int c) { return c >= 3; }); };
  EXPECT_TRUE(loop->RunUntil(allTicked, kTimeout));
}

}  // namespace
