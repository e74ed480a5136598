/*
 * Sets the calling thread's priority from a small signed level and counts the processors the
 * process may run on.
 */
#include "backends/win32/win32.h"
#include "platform/threads.h"

namespace platform {

// The levels are the system's own seven thread priorities.
void ApplyThreadPriority(ThreadPriority priority) {
  static constexpr int kLevels[] = {
      THREAD_PRIORITY_IDLE,   THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,
      THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
      THREAD_PRIORITY_TIME_CRITICAL};
  // Levels outside -3 to 3 are clamped, then shifted to an index: -3 gives 0, 0 gives 3, 5 gives
  // 6.
  const int index = priority < -3 ? 0 : priority > 3 ? 6 : priority + 3;
  SetThreadPriority(GetCurrentThread(), kLevels[index]);
}

int ProcessorsThisProcessMayUse() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  int count = 0;
  // Each round clears the lowest set bit, so a mask of binary 1011 takes three rounds and gives 3.
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

}  // namespace platform
