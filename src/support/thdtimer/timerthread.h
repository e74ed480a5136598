#pragma once
// The worker of a threaded timer: its run routine (wait the interval, hand the tick to the main
// thread, again) as a state machine on the main thread, paced by a worker pacer, so the same
// rules hold with real threads and on a virtual clock.
#include <memory>

#include "base/lifetoken.h"
#include "platform/mainloop.h"

namespace support {

class TThreadedTimer;

class TTimerThread {
public:
  explicit TTimerThread(TThreadedTimer& owningTimer) : OwningTimer(owningTimer) {}
  TTimerThread(const TTimerThread&) = delete;
  TTimerThread& operator=(const TTimerThread&) = delete;

  TThreadedTimer& OwningTimer;

  bool Parked() const { return parked_; }
  // Freezes the worker where it is: a wait keeps its deadline, a tick being handled finishes.
  void Park();
  // Lets it continue from that point; the first release starts a full wait.
  void Release();

private:
  enum class Step { NewWait, Waiting, HandingOver };

  void BeginWait();
  void HandOver();

  bool parked_ = true;
  Step step_ = Step::NewWait;
  platform::Millis deadline_ = 0;
  // Created at the first release, when the worker first runs and takes its priority.
  std::unique_ptr<platform::Pacer> pacer_;
  // Notices a handler that destroys the timer.
  base::TLifeToken life_;
};

}  // namespace support
