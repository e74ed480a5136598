// The framework timer on the virtual clock.
#include "framework/scrtimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "helpers/timer_ticks.h"

namespace {

using framework::TScrTimer;
using testing::ElementsAre;

using ScrTimerTest = testhelpers::VirtualTicksTest;

TEST_F(ScrTimerTest, FirstTickAtOnceThenEveryIntervalFromTheStartOfTheLast) {
  TScrTimer timer(nullptr);
  timer.SetEnabled(false);
  timer.SetInterval(25);
  timer.SetOnTimer(Record());
  app.AdvanceTo(1000);
  EXPECT_TRUE(ticks.empty());
  timer.SetEnabled(true);
  app.AdvanceTo(1080);
  EXPECT_THAT(ticks, ElementsAre(1000, 1025, 1050, 1075));
  ASSERT_EQ(app.Clock().pacers.size(), 1u);
  EXPECT_EQ(app.Clock().pacers[0].kind, platform::PacerKind::Worker);
  EXPECT_EQ(app.Clock().pacers[0].priority, -1);
}

TEST_F(ScrTimerTest, ZeroIntervalStopsAndRestartingTicksAtOnce) {
  TScrTimer timer(nullptr);
  timer.SetInterval(100);
  timer.SetOnTimer(Record());
  app.AdvanceTo(150);
  timer.SetInterval(0);
  app.AdvanceTo(500);
  timer.SetInterval(100);
  app.AdvanceTo(550);
  timer.SetEnabled(false);
  app.AdvanceTo(770);
  timer.SetEnabled(true);
  app.AdvanceTo(800);
  EXPECT_THAT(ticks, ElementsAre(0, 100, 500, 770));
}

// Paused and started again, a timer that keeps its beat ticks at the next instant of its old
// rhythm after now, also when it is started on one; before its first tick it starts at once.
TEST_F(ScrTimerTest, ATimerThatKeepsItsBeatRestartsOnIt) {
  TScrTimer timer(nullptr);
  timer.SetEnabled(false);
  timer.SetKeepsBeat(true);
  timer.SetInterval(25);
  timer.SetOnTimer(Record());
  app.AdvanceTo(10);
  timer.SetEnabled(true);
  app.AdvanceTo(40);
  timer.SetEnabled(false);
  app.AdvanceTo(113);
  timer.SetEnabled(true);
  app.AdvanceTo(140);
  timer.SetEnabled(false);
  app.AdvanceTo(210);
  timer.SetEnabled(true);  // on the beat: the next one
  app.AdvanceTo(240);
  EXPECT_THAT(ticks, ElementsAre(10, 35, 135, 235));
}

// A new interval counts from the start of the last tick, at once if that is already past.
TEST_F(ScrTimerTest, NewIntervalCountsFromTheLastTickStart) {
  TScrTimer timer(nullptr);
  timer.SetInterval(100);
  timer.SetOnTimer(Record());
  app.AdvanceTo(30);
  timer.SetInterval(50);
  app.AdvanceTo(120);
  timer.SetInterval(10);
  app.AdvanceTo(125);
  EXPECT_THAT(ticks, ElementsAre(0, 50, 100, 120));
}

TEST_F(ScrTimerTest, HandlerMayChangeOrDestroyItsTimer) {
  auto* timer = new TScrTimer(nullptr);
  timer->SetInterval(40);
  timer->SetOnTimer([&](base::TObject* sender) {
    EXPECT_EQ(sender, timer);
    ticks.push_back(app.Now());
    if (ticks.size() == 2) timer->SetInterval(100);
    if (ticks.size() == 3) delete timer;
  });
  app.AdvanceTo(1000);
  EXPECT_THAT(ticks, ElementsAre(0, 40, 140));
}

TEST_F(ScrTimerTest, HandlerExceptionIsReportedAndTheTimerGoesOn) {
  TScrTimer timer(nullptr);
  timer.SetInterval(25);
  timer.SetOnTimer([&](base::TObject*) {
    ticks.push_back(app.Now());
    if (ticks.size() == 1) throw std::runtime_error("There are warnings");
  });
  testing::internal::CaptureStderr();
  app.AdvanceTo(30);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saverengine: There are warnings.\n");
  EXPECT_THAT(ticks, ElementsAre(0, 25));
}

}  // namespace
