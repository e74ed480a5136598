#include "platform/threads.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace platform {

// Each level is two nice steps from the process's own; idle and time critical are the ends of
// the nice range. Lowering works unprivileged; raising usually does not, and the worker then
// simply runs at normal priority.
void ApplyThreadPriority(ThreadPriority priority) {
  if (priority == 0) return;
  int nice = priority <= -3  ? 19
             : priority >= 3 ? -20
                             : getpriority(PRIO_PROCESS, 0) - 2 * priority;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

int ProcessorsThisProcessMayUse() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace platform
