// The worker pool is sized by the processors the process may run on, not by the machine's.
#include "platform/threads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "platform/workers.h"

namespace {

// A thread pinned to one processor, as a process started under taskset -c N, counts one; the
// affinity a thread is given passes on to the threads it starts.
TEST(PosixThreads, AProcessPinnedToOneProcessorCountsOne) {
  int counted = 0, unpinned = 0;
  std::thread pinned([&] {
    unpinned = platform::ProcessorsThisProcessMayUse();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    counted = platform::WorkerThreadsForThisMachine();
  });
  pinned.join();
  EXPECT_EQ(counted, 1);
  EXPECT_GE(unpinned, 1);
  EXPECT_LE(unpinned, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace
