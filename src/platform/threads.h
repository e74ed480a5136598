#pragma once
// Thread services of the operating system that the real-time worker threads use.
#include "platform/mainloop.h"

namespace platform {

// Sets the calling thread's priority, a level from -3 (idle) through 0 (normal) to 3 (time
// critical). A level the system refuses (raising usually needs rights) leaves it as it was.
void ApplyThreadPriority(ThreadPriority priority);

}  // namespace platform
