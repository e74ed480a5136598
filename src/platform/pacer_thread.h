#pragma once
// The pacing thread of a real-time loop: one thread waits for the deadlines of all the loop's
// worker pacers and hands the calls that are due to the main thread in one posted call, which
// runs them by priority (highest first), then in the order they were armed. Timers due together
// thus wake the main thread once.
#include <functional>
#include <memory>
#include <thread>

#include "platform/mainloop.h"

namespace platform {

struct PacingState;

class PacerThread {
public:
  // The loop must outlive this; the thread starts with the first pacer.
  explicit PacerThread(MainLoop& loop);
  // Stops and joins the thread; the pacers are gone by then, as they go before their loop.
  ~PacerThread();
  PacerThread(const PacerThread&) = delete;
  PacerThread& operator=(const PacerThread&) = delete;

  // Arm, Disarm and destruction of the pacer are for the main thread. None of them waits for
  // the thread, so destruction may happen anywhere, also inside the handler. The thread runs at
  // the highest priority its pacers asked for, and at least at normal.
  std::unique_ptr<Pacer> CreatePacer(ThreadPriority priority, std::function<void()> handler);

private:
  std::shared_ptr<PacingState> state_;
  std::thread thread_;
};

}  // namespace platform
