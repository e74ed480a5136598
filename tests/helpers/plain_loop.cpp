/*
 * Runs posted calls and timer handlers one at a time on the thread that is inside a run method.
 * Other threads may post, arm timers or quit: the queue, the timers and the quit flag share one
 * mutex, and a condition variable wakes the waiting loop. Each call runs with the mutex released,
 * so it can post or arm timers itself.
 */
#include "helpers/plain_loop.h"

#include <algorithm>
#include <chrono>
#include <limits>


namespace platform {
namespace {
using Clock = std::chrono::steady_clock;
constexpr Millis kForever = std::numeric_limits<Millis>::max();

Millis SteadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}
}  // namespace

PlainLoop::PlainLoop() : epoch_(SteadyMillis()) {}
PlainLoop::~PlainLoop() = default;

Millis PlainLoop::Now() const { return SteadyMillis() - epoch_; }

void PlainLoop::Post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(call));
  }
  wake_.notify_one();
}

std::unique_ptr<Pacer> PlainLoop::CreatePacer(PacerKind kind, ThreadPriority priority,
                                              std::function<void()> handler) {
  // The priority matters only for worker pacers; the other kind runs its handler on the loop's own
  // thread.
  if (kind == PacerKind::Worker) return pacers_.CreatePacer(priority, std::move(handler));
  return std::make_unique<QueuedPacer<PlainLoop>>(*this, std::move(handler));
}

void PlainLoop::ArmEntry(const std::shared_ptr<TimerQueue::Entry>& timer, Millis deadline) {
  std::lock_guard lock(mutex_);
  timers_.Arm(timer, deadline);
  // The new deadline may be earlier than the one the loop is sleeping towards, so it has to wake
  // and work out its wait again.
  wake_.notify_one();
}

void PlainLoop::DisarmEntry(TimerQueue::Entry& timer) {
  std::lock_guard lock(mutex_);
  timers_.Disarm(timer);
}

void PlainLoop::Run() { RunWhile(kForever, nullptr); }

void PlainLoop::Quit() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
}

void PlainLoop::RunFor(Millis duration) { RunWhile(Now() + duration, nullptr); }

bool PlainLoop::RunUntil(const std::function<bool()>& condition, Millis timeout) {
  RunWhile(Now() + timeout, condition);
  // Tested again because the run may have ended by timeout or Quit.
  return condition();
}

void PlainLoop::RunWhile(Millis deadline, const std::function<bool()>& condition) {
  while (!(condition && condition())) {
    // The call is kept here while it runs, so a pacer may destroy itself from its handler.
    std::function<void()> call = NextCall(deadline);
    if (!call) return;
    call();
  }
}

// Posted calls go before due timers, as window-message timers wait behind other messages.
std::function<void()> PlainLoop::NextCall(Millis deadline) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (quit_) {
      // Clearing the flag makes one Quit end one run, even if it came before the run began. Calls
      // still queued wait for the next run.
      quit_ = false;
      return {};
    }
    if (!posted_.empty()) {
      std::function<void()> call = std::move(posted_.front());
      posted_.pop_front();
      return call;
    }
    Millis now = Now();
    // The lambda's shared pointer keeps the timer entry alive while its handler runs.
    if (std::shared_ptr<TimerQueue::Entry> timer = timers_.TakeDue(now)) return [timer] { timer->call(); };
    // Tested after posted calls and due timers, so work that is already due still runs once the
    // deadline has passed.
    if (now >= deadline) return {};
    Millis wakeAt = timers_.Empty() ? deadline : std::min(deadline, timers_.NextDue());
    // Adding the largest Millis value to the clock could overflow, so an endless wait has its own
    // branch. Otherwise, at 100 with a deadline of 500 and a timer due at 130, the loop sleeps 30
    // ms. After any wakeup, even a spurious one, all conditions are checked afresh.
    if (wakeAt == kForever)
      wake_.wait(lock);
    else
      wake_.wait_for(lock, std::chrono::milliseconds(wakeAt - now));
  }
}

}  // namespace platform
