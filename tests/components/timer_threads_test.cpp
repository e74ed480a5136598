// The window-message timer on the plain loop: ticks missed during a slow tick are dropped, not
// delivered in a burst. Only lower bounds of spacing are checked.
#include <gtest/gtest.h>

#include "components/timer.h"
#include "helpers/timer_ticks.h"

namespace {

TEST(TimerThreads, TicksMissedDuringASlowTickAreDropped) {
  testhelpers::PlainLoopTicks run;
  components::TTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer(run.RecordWithSlowSecondTick());
  ASSERT_TRUE(run.loop->RunUntil([&] { return run.ticks.size() == 4; }, 10000));
  // Each next tick is due at a later point of the rhythm than the end of the tick before it,
  // so the second tick after the slow one comes at least one interval after it ended. Times are
  // whole milliseconds read at different moments, so one of slack.
  const auto& ticks = run.ticks;
  EXPECT_GE(ticks[2].start, ticks[1].end);
  EXPECT_GE(ticks[3].start, ticks[1].end + 19);
}

}  // namespace
