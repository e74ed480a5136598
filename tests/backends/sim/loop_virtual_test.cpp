/*
 * Checks the order in which a virtual-time loop runs pacers and posted calls, and where its clock
 * stands afterwards. Handlers append their name and the loop's time to a shared log, so one
 * comparison covers both order and time. Time moves only when a test calls AdvanceTo or Run, which
 * makes each expected entry exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/sim/virtual_loop.h"

namespace {

using platform::PacerKind;
using platform::sim::VirtualLoop;

struct Log {
  VirtualLoop& loop;
  std::vector<std::string> entries;
  // The handler keeps a pointer to this Log, so the Log must stay in place while the loop can
  // still run it.
  std::function<void()> Note(std::string name) {
    return [this, name] { entries.push_back(name + "@" + std::to_string(loop.Now())); };
  }
};

TEST(VirtualLoop, RunsEventsByDueTimeThenSchedulingOrder) {
  VirtualLoop loop;
  Log log{loop, {}};
  auto late = loop.CreatePacer(PacerKind::Worker, 0, log.Note("late"));
  auto early = loop.CreatePacer(PacerKind::Message, 0, log.Note("early"));
  auto same = loop.CreatePacer(PacerKind::Message, 0, log.Note("same"));
  // The tie at 10 is settled by the order of the Arm calls, not of creation: same was created last
  // but armed first, so it runs before early.
  late->Arm(30);
  same->Arm(10);
  early->Arm(10);
  // A call posted from a handler runs at that handler's time, after what is due by then.
  auto poster = loop.CreatePacer(PacerKind::Message, 0, [&] { loop.Post(log.Note("posted")); });
  poster->Arm(5);
  auto atFive = loop.CreatePacer(PacerKind::Message, 0, log.Note("five"));
  atFive->Arm(5);

  EXPECT_TRUE(loop.AdvanceTo(20));
  // The clock goes on to the requested time although the last event ran at 10.
  EXPECT_EQ(loop.Now(), 20);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"five@5", "posted@5", "same@10", "early@10"}));
  EXPECT_EQ(loop.NextEventTime(), 30);
  loop.AdvanceTo(30);
  EXPECT_EQ(log.entries.back(), "late@30");
  EXPECT_EQ(loop.NextEventTime(), std::nullopt);
}

TEST(VirtualLoop, ArmReplacesDisarmCancelsAndPastDeadlinesRunNow) {
  VirtualLoop loop;
  Log log{loop, {}};
  auto pacer = loop.CreatePacer(PacerKind::Worker, 0, log.Note("tick"));
  pacer->Arm(10);
  pacer->Arm(40);
  loop.AdvanceTo(20);
  EXPECT_TRUE(log.entries.empty());
  pacer->Disarm();
  loop.AdvanceTo(50);
  EXPECT_TRUE(log.entries.empty());
  // A deadline of 5 is already past at 50, so the tick runs at 50 and the clock never turns back.
  pacer->Arm(5);
  loop.AdvanceTo(50);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"tick@50"}));
}

TEST(VirtualLoop, HandlersMayRearmOrDestroyTheirOwnPacer) {
  VirtualLoop loop;
  int ticks = 0;
  std::unique_ptr<platform::Pacer> pacer;
  // Ticks come at 10, 20 and 30. The third destroys the pacer while its own handler is still
  // running, which the loop has to survive.
  pacer = loop.CreatePacer(PacerKind::Worker, 0, [&] {
    if (++ticks < 3)
      pacer->Arm(loop.Now() + 10);
    else
      pacer.reset();
  });
  pacer->Arm(10);
  loop.AdvanceTo(100);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(pacer, nullptr);
}

TEST(VirtualLoop, QuitStopsRunAndAdvanceAtTheQuittingEvent) {
  VirtualLoop loop;
  Log log{loop, {}};
  auto quitter = loop.CreatePacer(PacerKind::Message, 0, [&] { loop.Quit(); });
  auto after = loop.CreatePacer(PacerKind::Message, 0, log.Note("after"));
  quitter->Arm(10);
  after->Arm(15);
  EXPECT_FALSE(loop.AdvanceTo(100));
  EXPECT_EQ(loop.Now(), 10);
  EXPECT_TRUE(log.entries.empty());
  // The event at 15 outlived the first quit, so Run takes it before it stops at the second quit at
  // 1000.
  quitter->Arm(1000);
  loop.Run();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"after@15"}));
  EXPECT_EQ(loop.Now(), 1000);
}

}  // namespace
