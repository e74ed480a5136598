#pragma once
// A plain C++ real-time main loop: the steady clock, a queue of posted calls guarded by a
// condition variable, and message pacers as timers of the loop. Worker pacers share the loop's
// pacing thread.
// Tests use it to run the timer rules with real threads.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/mainloop.h"
#include "platform/pacer_thread.h"
#include "platform/timer_queue.h"

namespace platform {

class PlainLoop : public MainLoop {
public:
  PlainLoop();
  ~PlainLoop() override;

  Millis Now() const override;
  void Post(std::function<void()> call) override;
  std::unique_ptr<Pacer> CreatePacer(PacerKind kind, ThreadPriority priority,
                                     std::function<void()> handler) override;
  void Run() override;
  void Quit() override;

  // Runs the loop for about this long (or until Quit).
  void RunFor(Millis duration);
  // Runs until the condition holds (tested after every call) or the timeout has passed, or
  // until Quit; returns whether the condition holds.
  bool RunUntil(const std::function<bool()>& condition, Millis timeout);

private:
  // The message pacers' timers, under the lock.
  friend class QueuedPacer<PlainLoop>;
  void ArmEntry(const std::shared_ptr<TimerQueue::Entry>& timer, Millis deadline);
  void DisarmEntry(TimerQueue::Entry& timer);

  // Runs calls until Quit, the deadline, or the condition; returns false on Quit.
  void RunWhile(Millis deadline, const std::function<bool()>& condition);
  // Waits for and takes the next call that is due, or returns an empty one at the deadline.
  std::function<void()> NextCall(Millis deadline);

  const std::int64_t epoch_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> posted_;
  TimerQueue timers_;
  bool quit_ = false;
  PacerThread pacers_{*this};
};

}  // namespace platform
