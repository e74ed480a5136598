#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "helpers/plain_loop.h"

namespace {

using platform::Millis;
using platform::PacerKind;
using platform::PlainLoop;

// Counts the calls that worker threads hand to the loop, so a test can wait until a worker has
// handed over its call before the main thread acts.
class CountingLoop : public PlainLoop {
public:
  void Post(std::function<void()> call) override {
    PlainLoop::Post(std::move(call));
    ++posts;
  }
  std::atomic<int> posts = 0;
};

void WaitForPosts(CountingLoop& loop, int count) {
  while (loop.posts < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(PlainLoop, RunsPostedCallsInOrderFromAnyThreadUntilQuit) {
  PlainLoop loop;
  std::vector<int> order;
  loop.Post([&] { order.push_back(1); });
  std::thread other([&] {
    loop.Post([&] { order.push_back(2); });
    loop.Post([&] { loop.Quit(); });
    loop.Post([&] { order.push_back(3); });
  });
  loop.Run();
  other.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  loop.RunFor(0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(PlainLoop, MessagePacersFireInDeadlineOrderAndNotAfterDisarm) {
  PlainLoop loop;
  std::vector<int> order;
  auto second = loop.CreatePacer(PacerKind::Message, 0, [&] { order.push_back(2); });
  auto first = loop.CreatePacer(PacerKind::Message, 0, [&] { order.push_back(1); });
  auto disarmed = loop.CreatePacer(PacerKind::Message, 0, [&] { order.push_back(3); });
  Millis start = loop.Now();
  second->Arm(start + 30);
  first->Arm(start + 10);
  disarmed->Arm(start + 5);
  disarmed->Disarm();
  EXPECT_TRUE(loop.RunUntil([&] { return order.size() == 2; }, 5000));
  EXPECT_GE(loop.Now() - start, 30);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(WorkerPacer, CallsItsHandlerOnTheMainThreadAfterTheDeadline) {
  PlainLoop loop;
  std::vector<std::thread::id> threads;
  auto pacer = loop.CreatePacer(PacerKind::Worker, -1, [&] { threads.push_back(std::this_thread::get_id()); });
  Millis start = loop.Now();
  pacer->Arm(start + 20);
  EXPECT_TRUE(loop.RunUntil([&] { return !threads.empty(); }, 5000));
  EXPECT_GE(loop.Now() - start, 20);
  pacer->Arm(loop.Now());
  EXPECT_TRUE(loop.RunUntil([&] { return threads.size() == 2; }, 5000));
  EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST(WorkerPacer, CallHandedOverBeforeDisarmOrDestructionNeverRuns) {
  CountingLoop loop;
  int calls = 0;
  auto pacer = loop.CreatePacer(PacerKind::Worker, 0, [&] { ++calls; });
  pacer->Arm(loop.Now());
  WaitForPosts(loop, 1);
  pacer->Disarm();
  loop.RunFor(20);
  EXPECT_EQ(calls, 0);

  pacer->Arm(loop.Now());
  WaitForPosts(loop, 2);
  pacer.reset();  // the worker waits for its call to run: destruction must not wait for it
  loop.RunFor(20);
  EXPECT_EQ(calls, 0);
}

TEST(WorkerPacer, HandlerMayDestroyItsOwnPacer) {
  PlainLoop loop;
  int calls = 0;
  std::unique_ptr<platform::Pacer> pacer;
  pacer = loop.CreatePacer(PacerKind::Worker, 0, [&] {
    ++calls;
    pacer.reset();
  });
  pacer->Arm(loop.Now());
  EXPECT_TRUE(loop.RunUntil([&] { return pacer == nullptr; }, 5000));
  loop.RunFor(20);
  EXPECT_EQ(calls, 1);
}

// Armed together and run by the loop only once all are due: one hand-over must carry them all,
// highest priority first, then in the order of arming.
TEST(WorkerPacer, CallsDueTogetherRunFromOneWakeUpByPriorityThenArming) {
  CountingLoop loop;
  std::vector<char> order;
  struct Timer { char name; platform::ThreadPriority priority; };
  const Timer timers[] = {{'a', -1}, {'b', 0}, {'c', -1}, {'d', 1}, {'e', 0}};
  std::vector<std::unique_ptr<platform::Pacer>> pacers;
  for (const Timer& timer : timers) {
    pacers.push_back(loop.CreatePacer(PacerKind::Worker, timer.priority,
                                      [&order, timer] { order.push_back(timer.name); }));
  }
  const Millis due = loop.Now() + 10;
  for (auto& pacer : pacers) pacer->Arm(due);
  pacers[1]->Arm(due);  // arming again moves it behind e
  EXPECT_TRUE(loop.RunUntil([&] { return order.size() == 5; }, 5000));
  loop.RunFor(20);  // the count follows the post it counts
  EXPECT_EQ(std::string(order.begin(), order.end()), "debac");
  EXPECT_EQ(loop.posts, 1);
}

// A handler destroys its own pacer and one whose call was handed over with it; it re-arms a
// third at once, which runs from the next wake-up, not from this one.
TEST(WorkerPacer, HandlerMayDestroyPacersDueWithIt) {
  CountingLoop loop;
  std::vector<char> order;
  std::unique_ptr<platform::Pacer> first, second, third;
  first = loop.CreatePacer(PacerKind::Worker, 1, [&] {
    order.push_back('1');
    second.reset();
    first.reset();
    third->Arm(loop.Now());
  });
  second = loop.CreatePacer(PacerKind::Worker, 0, [&] { order.push_back('2'); });
  third = loop.CreatePacer(PacerKind::Worker, 0, [&] { order.push_back('3'); });
  const Millis due = loop.Now() + 10;
  for (auto* pacer : {first.get(), second.get(), third.get()}) pacer->Arm(due);
  EXPECT_TRUE(loop.RunUntil([&] { return order.size() == 2; }, 5000));
  loop.RunFor(20);
  EXPECT_EQ(std::string(order.begin(), order.end()), "13");
  EXPECT_EQ(loop.posts, 2);
}

}  // namespace
