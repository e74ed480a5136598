#pragma once
// Thread services of the operating system that the real-time worker threads use.
#include "platform/mainloop.h"

namespace platform {

// Sets the calling thread's priority, a level from -3 (idle) through 0 (normal) to 3 (time
// critical). A level the system refuses (raising usually needs rights) leaves it as it was.
void ApplyThreadPriority(ThreadPriority priority);

// The processors the process may run on (its affinity), at least 1: a process pinned to a few
// cores gets no more threads than it can run at once.
int ProcessorsThisProcessMayUse();

}  // namespace platform
