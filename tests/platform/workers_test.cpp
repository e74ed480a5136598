// The worker threads: jobs on at most the given number of threads, completions on the main
// loop, and threads that end once they have waited idle and start again for the next jobs.
#include "platform/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "helpers/plain_loop.h"

namespace {

using namespace std::chrono_literals;

TEST(Workers, JobsRunOnAtMostTheirThreadsWhichEndIdleAndStartAgain) {
  platform::PlainLoop loop;
  platform::Workers workers(loop, 2, 50ms);
  EXPECT_EQ(workers.RunningThreads(), 0);
  std::atomic<int> busy{0}, mostBusy{0};
  int completed = 0;
  const auto submit = [&] {
    workers.Submit(
        [&] {
          const int now = ++busy;
          for (int seen = mostBusy; now > seen && !mostBusy.compare_exchange_weak(seen, now);) {
          }
          std::this_thread::sleep_for(5ms);
          --busy;
        },
        [&] { ++completed; });
  };
  for (int i = 0; i < 6; ++i) submit();
  EXPECT_LE(workers.RunningThreads(), 2);
  ASSERT_TRUE(loop.RunUntil([&] { return completed == 6; }, 10000));
  EXPECT_LE(mostBusy.load(), 2);
  // Idle, both end; the next job starts one again.
  ASSERT_TRUE(loop.RunUntil([&] { return workers.RunningThreads() == 0; }, 10000));
  submit();
  EXPECT_EQ(workers.RunningThreads(), 1);
  ASSERT_TRUE(loop.RunUntil([&] { return completed == 7; }, 10000));
}

TEST(Workers, WithoutThreadsAJobAndItsCompletionRunAtOnce) {
  platform::PlainLoop loop;
  platform::Workers workers(loop, 0);
  int steps = 0;
  workers.Submit([&] { EXPECT_EQ(steps++, 0); }, [&] { EXPECT_EQ(steps++, 1); });
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(workers.RunningThreads(), 0);
}

}  // namespace
