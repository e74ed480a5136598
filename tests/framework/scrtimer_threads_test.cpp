// The framework timer on real threads: a slow tick lowers the rate without a burst after it.
// Only order and lower bounds of spacing are checked.
#include <gtest/gtest.h>

#include "framework/scrtimer.h"
#include "helpers/timer_ticks.h"

namespace {

TEST(ScrTimerThreads, ASlowTickIsFollowedAtOnceByOneTickNotABurst) {
  testhelpers::PlainLoopTicks run;
  framework::TScrTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer(run.RecordWithSlowSecondTick());
  ASSERT_TRUE(run.loop->RunUntil([&] { return run.ticks.size() == 5; }, 10000));
  const auto& ticks = run.ticks;
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(ticks[i].start, ticks[i - 1].end);
    // The timer reads its own start a moment before the handler does, in whole milliseconds.
    EXPECT_GE(ticks[i].start, ticks[i - 1].start + 19);
  }
}

}  // namespace
