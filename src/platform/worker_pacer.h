#pragma once
// The pacer of the real backends' worker kind: a thread of its own waits until the deadline,
// hands the call to the main loop and waits until it has run, so at most one call is
// outstanding. Shared by every real-time loop.
#include <functional>
#include <memory>

#include "platform/mainloop.h"

namespace platform {

// The loop must outlive the pacer. Arm, Disarm and destruction are for the main thread;
// destruction wakes and joins the worker without waiting for the main thread, so it may happen
// anywhere, also inside the handler.
std::unique_ptr<Pacer> CreateWorkerPacer(MainLoop& loop, ThreadPriority priority,
                                         std::function<void()> handler);

}  // namespace platform
