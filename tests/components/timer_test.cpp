// The window-message timer on the virtual clock.
#include "components/timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "helpers/timer_ticks.h"

namespace {

using components::TTimer;
using testing::ElementsAre;

using TimerTest = testhelpers::VirtualTicksTest;

TEST_F(TimerTest, FirstTickOneIntervalAfterStartingThenEveryInterval) {
  TTimer timer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  // A new timer is already enabled, so it is switched off before the handler and the interval are
  // set.
  timer.SetEnabled(false);
  timer.SetOnTimer(Record());
  timer.SetInterval(250);
  app.AdvanceTo(2000);
  EXPECT_TRUE(ticks.empty());
  timer.SetEnabled(true);
  app.AdvanceTo(2800);
  // Enabled at 2000, the first tick comes a whole interval later, at 2250; the next after 2750
  // would be at 3000, past the 2800 reached.
  EXPECT_THAT(ticks, ElementsAre(2250, 2500, 2750));
  EXPECT_EQ(app.Clock().pacers.at(0).kind, platform::PacerKind::Message);
}

TEST_F(TimerTest, ZeroIntervalOrDisablingStopsTicks) {
  TTimer timer(nullptr);
  timer.SetOnTimer(Record());
  app.AdvanceTo(1500);
  // An interval of 0 stops the ticks though the timer stays enabled; a new interval at 5000 starts
  // them again by itself, first at 5400.
  timer.SetInterval(0);
  app.AdvanceTo(5000);
  timer.SetInterval(400);
  app.AdvanceTo(5900);
  timer.SetEnabled(false);
  app.AdvanceTo(9000);
  EXPECT_THAT(ticks, ElementsAre(1000, 5400, 5800));
}

// Any change restarts the count from now; setting the same value changes nothing.
TEST_F(TimerTest, ChangesRestartTheIntervalButEqualValuesDoNot) {
  TTimer timer(nullptr);
  timer.SetOnTimer(Record());
  app.AdvanceTo(600);
  // Both calls set what is already set. Had they restarted the count at 600, the first tick would
  // come at 1600 instead of 1000.
  timer.SetInterval(1000);
  timer.SetEnabled(true);
  app.AdvanceTo(1100);
  timer.SetInterval(300);
  app.AdvanceTo(1500);
  // A new handler restarts the count as well: the next tick moves from 1700 to 1800.
  timer.SetOnTimer(Record());
  app.AdvanceTo(1900);
  EXPECT_THAT(ticks, ElementsAre(1000, 1400, 1800));
}

TEST_F(TimerTest, HandlerMayRestartDisableOrDestroyItsTimer) {
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(100);
  timer->SetOnTimer([&](base::TObject* sender) {
    EXPECT_EQ(sender, timer);
    ticks.push_back(app.Now());
    // The tick at 100 changes the interval to 500, which counts from that moment and gives 600;
    // that tick then switches the timer off.
    if (ticks.size() == 1) timer->SetInterval(500);
    if (ticks.size() == 2) timer->SetEnabled(false);
  });
  app.AdvanceTo(2000);
  EXPECT_THAT(ticks, ElementsAre(100, 600));
  timer->SetOnTimer([&](base::TObject*) {
    ticks.push_back(app.Now());
    // Enabled again at 2000, the timer ticks at 2500 and is gone; the run to 5000 shows that
    // nothing calls into it any more.
    delete timer;
  });
  timer->SetEnabled(true);
  app.AdvanceTo(5000);
  EXPECT_THAT(ticks, ElementsAre(100, 600, 2500));
}

TEST_F(TimerTest, HandlerExceptionIsReportedAndTheTimerGoesOn) {
  TTimer timer(nullptr);
  timer.SetInterval(100);
  timer.SetOnTimer([&](base::TObject*) {
    // Recorded before the throw, so the failing tick counts as well and the one at 200 shows that
    // the timer went on.
    ticks.push_back(app.Now());
    if (ticks.size() == 1) throw std::runtime_error("Stream read error");
  });
  testing::internal::CaptureStderr();
  app.AdvanceTo(250);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saverengine: Stream read error.\n");
  EXPECT_THAT(ticks, ElementsAre(100, 200));
}

}  // namespace
