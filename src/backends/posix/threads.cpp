#include "platform/threads.h"

#include <sys/resource.h>
#include <unistd.h>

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

}  // namespace platform
