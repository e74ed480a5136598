#pragma once
// Fixtures of the timer tests: the ticks a timer made, on the virtual clock or on the plain
// loop with real threads.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "base/component.h"
#include "helpers/virtual_app.h"
#include "helpers/headless_app.h"
#include "helpers/plain_loop.h"

namespace testhelpers {

// A virtual-clock application; Record() makes a handler that notes the time of every tick.
struct VirtualTicksTest : testing::Test {
  VirtualApp app;
  std::vector<platform::Millis> ticks;
  base::TNotifyEvent Record() {
    return [this](base::TObject*) { ticks.push_back(app.Now()); };
  }
};

// A plain-loop application; the handler of RecordWithSlowSecondTick() notes every tick's start
// and end on the loop's clock, and the second tick takes 90 ms.
struct PlainLoopTicks {
  struct Tick {
    platform::Millis start, end;
  };
  platform::PlainLoop* loop = new platform::PlainLoop;  // owned by app
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(loop)};
  std::vector<Tick> ticks;

  base::TNotifyEvent RecordWithSlowSecondTick() {
    return [this](base::TObject*) {
      platform::Millis start = loop->Now();
      if (ticks.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(90));
      ticks.push_back({start, loop->Now()});
    };
  }
};

}  // namespace testhelpers
