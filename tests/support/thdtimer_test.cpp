// The threaded timer's rules, driven on the virtual clock.
#include "support/thdtimer/thdtimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "helpers/timer_ticks.h"

namespace {

using support::TThreadedTimer;
using testing::ElementsAre;

using ThreadedTimerTest = testhelpers::VirtualTicksTest;

// The first wait begins when the handler is set, not at construction: set at 5000 with the default
// of 1000, it gives 6000, 7000 and 8000, and the run stops short of 9000.
TEST_F(ThreadedTimerTest, DefaultsNeverTickUntilAHandlerIsSetThenTickEveryInterval) {
  TThreadedTimer timer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
  EXPECT_EQ(timer.ThreadPriority(), support::tpNormal);
  app.AdvanceTo(5000);
  timer.SetOnTimer(Record());
  app.AdvanceTo(8500);
  EXPECT_THAT(ticks, ElementsAre(6000, 7000, 8000));
}

// With an interval of 0 a handler alone starts no wait. The wait begins when 200 is set at 3000,
// hence 3200 and 3400.
TEST_F(ThreadedTimerTest, ZeroIntervalGivesNoTicksUntilANonZeroOne) {
  TThreadedTimer timer(nullptr);
  timer.SetInterval(0);
  timer.SetOnTimer(Record());
  app.AdvanceTo(3000);
  EXPECT_TRUE(ticks.empty());
  timer.SetInterval(200);
  app.AdvanceTo(3450);
  EXPECT_THAT(ticks, ElementsAre(3200, 3400));
}

// The setters repeat the current values at 400. Were that to restart the wait, the tick would move
// to 1400 and the list would be empty at 1000.
TEST_F(ThreadedTimerTest, SettingAPropertyToItsValueLeavesTheWaitRunning) {
  TThreadedTimer timer(nullptr);
  timer.SetOnTimer(Record());
  app.AdvanceTo(400);
  timer.SetEnabled(true);
  timer.SetInterval(1000);
  timer.SetThreadPriority(support::tpNormal);
  app.AdvanceTo(1000);
  EXPECT_THAT(ticks, ElementsAre(1000));
}

// A wait keeps the deadline it had when it began, across a park and release.
TEST_F(ThreadedTimerTest, ReleaseAfterAParkDuringTheWaitKeepsItsDeadline) {
  // Both times count from the start of a case. Enabled at 700, before the deadline, the timer
  // still ticks at 1000; enabled at 5500, past it, it ticks at once and then one interval later,
  // at 6500.
  struct Case {
    platform::Millis reenableAt;
    platform::Millis firstTick;
  };
  for (Case c : {Case{700, 1000}, Case{5500, 5500}}) {
    SCOPED_TRACE(c.reenableAt);
    ticks.clear();
    TThreadedTimer timer(nullptr);
    // The clock runs on from case to case, so the second one does not start at zero.
    platform::Millis start = app.Now();
    timer.SetOnTimer(Record());
    app.AdvanceTo(start + 500);
    timer.SetEnabled(false);
    app.AdvanceTo(start + c.reenableAt);
    timer.SetEnabled(true);
    app.AdvanceTo(start + c.firstTick + 1000);
    EXPECT_THAT(ticks, ElementsAre(start + c.firstTick, start + c.firstTick + 1000));
  }
}

TEST_F(ThreadedTimerTest, IntervalChangedDuringAWaitAppliesFromTheNextWait) {
  TThreadedTimer timer(nullptr);
  timer.SetOnTimer(Record());
  app.AdvanceTo(300);
  timer.SetInterval(200);
  app.AdvanceTo(1500);
  EXPECT_THAT(ticks, ElementsAre(1000, 1200, 1400));
}

// The music pause: the handler disables its timer, other code re-enables it later.
TEST_F(ThreadedTimerTest, ParkedInItsOwnTickItWaitsAFullIntervalAfterTheRelease) {
  TThreadedTimer timer(nullptr);
  timer.SetOnTimer([&](base::TObject*) {
    ticks.push_back(app.Now());
    timer.SetEnabled(false);
  });
  app.AdvanceTo(4000);
  EXPECT_THAT(ticks, ElementsAre(1000));
  // The tick at 1000 had ended its wait, so no old deadline is left: the release at 4000 starts a
  // full 1100, ending at 5100.
  timer.SetInterval(1100);
  timer.SetEnabled(true);
  app.AdvanceTo(6000);
  EXPECT_THAT(ticks, ElementsAre(1000, 5100));
}

TEST_F(ThreadedTimerTest, IntervalSetInsideTheTickStartsAFullWaitOfTheNewValue) {
  TThreadedTimer timer(nullptr);
  timer.SetOnTimer([&](base::TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ticks.push_back(app.Now());
    // Set before the next wait begins, so the second tick comes at 1300, not 2000.
    timer.SetInterval(300);
  });
  app.AdvanceTo(1700);
  EXPECT_THAT(ticks, ElementsAre(1000, 1300, 1600));
}

TEST_F(ThreadedTimerTest, IntervalIsSixteenBitsWide) {
  TThreadedTimer timer(nullptr);
  // Only the low sixteen bits are kept: 66100 - 65536 = 564.
  int computed = 66100;
  timer.SetInterval(computed);
  EXPECT_EQ(timer.Interval(), 564);
  timer.SetOnTimer(Record());
  app.AdvanceTo(1200);
  EXPECT_THAT(ticks, ElementsAre(564, 1128));
}

TEST_F(ThreadedTimerTest, PriorityIsTakenOnceWhenTheWorkerFirstRuns) {
  TThreadedTimer timer(nullptr);
  timer.SetThreadPriority(support::tpLowest);
  app.AdvanceTo(100);
  EXPECT_TRUE(app.Clock().pacers.empty());  // parked workers have not run yet
  timer.SetOnTimer(Record());
  app.AdvanceTo(600);
  // Too late to count: the worker has run since the handler was set at 100, so the pacer keeps the
  // -2 it got from tpLowest.
  timer.SetThreadPriority(support::tpHighest);
  app.AdvanceTo(2100);
  ASSERT_EQ(app.Clock().pacers.size(), 1u);
  EXPECT_EQ(app.Clock().pacers[0].kind, platform::PacerKind::Worker);
  EXPECT_EQ(app.Clock().pacers[0].priority, -2);
  EXPECT_THAT(ticks, ElementsAre(1100, 2100));
}

TEST_F(ThreadedTimerTest, HandlerExceptionIsReportedAndTheTimerGoesOn) {
  TThreadedTimer timer(nullptr);
  timer.SetInterval(100);
  timer.SetOnTimer([&](base::TObject*) {
    ticks.push_back(app.Now());
    // The time is stored before the throw, so the size is 1 in the first tick only and the tick at
    // 200 goes through.
    if (ticks.size() == 1) throw std::runtime_error("Cannot open file temp.mid");
  });
  testing::internal::CaptureStderr();
  app.AdvanceTo(250);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saverengine: Cannot open file temp.mid.\n");
  EXPECT_THAT(ticks, ElementsAre(100, 200));
}

TEST_F(ThreadedTimerTest, NoTickReachesADestroyedTimer) {
  auto* waiting = new TThreadedTimer(nullptr);
  waiting->SetOnTimer(Record());
  auto* selfDestroying = new TThreadedTimer(nullptr);
  selfDestroying->SetInterval(300);
  selfDestroying->SetOnTimer([&](base::TObject*) {
    // The minus sign tells this timer's tick from one of the other, which is deleted at 500,
    // before its deadline of 1000.
    ticks.push_back(-app.Now());
    delete selfDestroying;
  });
  app.AdvanceTo(500);
  delete waiting;
  app.AdvanceTo(3000);
  EXPECT_THAT(ticks, ElementsAre(-300));
}

TEST_F(ThreadedTimerTest, OwnerDestroysItsTimers) {
  base::TComponent owner(nullptr);
  auto* timer = new TThreadedTimer(&owner);
  timer->SetOnTimer(Record());
  app.AdvanceTo(1500);
  // The owner deletes the timer here, so the test must not; the tick due at 2000 never comes.
  owner.DestroyComponents();
  app.AdvanceTo(5000);
  EXPECT_THAT(ticks, ElementsAre(1000));
}

}  // namespace
