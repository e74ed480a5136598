// The window-message timer on the plain loop: ticks missed during a slow tick are dropped, not
// delivered in a burst. Only lower bounds of spacing are checked.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/headless_app.h"
#include "platform/plain_loop.h"
#include "support/timer.h"

namespace {

using platform::Millis;

TEST(TimerThreads, TicksMissedDuringASlowTickAreDropped) {
  auto* loop = new platform::PlainLoop;
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(loop)};
  struct Tick {
    Millis start, end;
  };
  std::vector<Tick> ticks;
  support::TTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer([&](base::TObject*) {
    Millis start = loop->Now();
    if (ticks.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(90));
    ticks.push_back({start, loop->Now()});
  });
  ASSERT_TRUE(loop->RunUntil([&] { return ticks.size() == 4; }, 10000));
  // Each next tick is due at a later point of the rhythm than the end of the tick before it,
  // so the second tick after the slow one comes at least one interval after it ended.
  EXPECT_GE(ticks[2].start, ticks[1].end);
  EXPECT_GE(ticks[3].start, ticks[1].end + 20);
}

}  // namespace
