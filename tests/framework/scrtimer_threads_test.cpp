// The framework timer on real threads: a slow tick lowers the rate without a burst after it.
// Only order and lower bounds of spacing are checked.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/scrtimer.h"
#include "platform/headless_app.h"
#include "platform/plain_loop.h"

namespace {

using platform::Millis;

TEST(ScrTimerThreads, ASlowTickIsFollowedAtOnceByOneTickNotABurst) {
  auto* loop = new platform::PlainLoop;
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(loop)};
  struct Tick {
    Millis start, end;
  };
  std::vector<Tick> ticks;
  framework::TScrTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer([&](base::TObject*) {
    Millis start = loop->Now();
    if (ticks.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(90));
    ticks.push_back({start, loop->Now()});
  });
  ASSERT_TRUE(loop->RunUntil([&] { return ticks.size() == 5; }, 10000));
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(ticks[i].start, ticks[i - 1].end);
    EXPECT_GE(ticks[i].start, ticks[i - 1].start + 20);
  }
}

}  // namespace
