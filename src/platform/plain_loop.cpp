/*
 * An event loop on the steady clock that runs posted calls and due timers one at a time, on the
 * thread that is inside RunWhile. Post, Quit and ArmTimer change the shared state under mutex_ and
 * signal wake_. NextCall waits on that signal and takes out one call, which RunWhile runs with the
 * mutex released, so a handler may itself post, arm, disarm or quit. NextCall returns an empty
 * function on quit or at the deadline, which ends the run.
 */
#include "platform/plain_loop.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/worker_pacer.h"

namespace platform {
namespace {
using Clock = std::chrono::steady_clock;
constexpr Millis kForever = std::numeric_limits<Millis>::max();

Millis SteadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}
}  // namespace

// Shared by the pacer and the timers_ entry; armed is true exactly while that entry exists, and
// key is what finds it again.
struct PlainLoop::MessageTimer {
  explicit MessageTimer(std::function<void()> handler) : handler(std::move(handler)) {}
  const std::function<void()> handler;
  bool armed = false;
  TimerKey key;
};

class MessagePacer : public Pacer {
public:
  MessagePacer(PlainLoop& loop, std::function<void()> handler)
      : loop_(loop), timer_(std::make_shared<PlainLoop::MessageTimer>(std::move(handler))) {}
  ~MessagePacer() override { loop_.DisarmTimer(*timer_); }
  void Arm(Millis deadline) override { loop_.ArmTimer(timer_, deadline); }
  void Disarm() override { loop_.DisarmTimer(*timer_); }

private:
  PlainLoop& loop_;
  std::shared_ptr<PlainLoop::MessageTimer> timer_;
};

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
  if (kind == PacerKind::Worker) return CreateWorkerPacer(*this, priority, std::move(handler));
  return std::make_unique<MessagePacer>(*this, std::move(handler));
}

void PlainLoop::ArmTimer(const std::shared_ptr<MessageTimer>& timer, Millis deadline) {
  std::lock_guard lock(mutex_);
  if (timer->armed) timers_.erase(timer->key);
  // The order number keeps keys unique and breaks ties: with nextOrder_ at 7, two timers armed for
  // 500 get {500, 7} and {500, 8}, and the first armed runs first.
  timer->key = {deadline, nextOrder_++};
  timer->armed = true;
  timers_.emplace(timer->key, timer);
  wake_.notify_one();
}

void PlainLoop::DisarmTimer(MessageTimer& timer) {
  std::lock_guard lock(mutex_);
  if (timer.armed) timers_.erase(timer.key);
  timer.armed = false;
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
  // Asked again because the run may also have ended by Quit or by the timeout.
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
      // Cleared as it is used, so the loop can run again; a Quit made before a run ends that run
      // before its first call.
      quit_ = false;
      return {};
    }
    if (!posted_.empty()) {
      std::function<void()> call = std::move(posted_.front());
      posted_.pop_front();
      return call;
    }
    Millis now = Now();
    if (!timers_.empty() && timers_.begin()->first.first <= now) {
      std::shared_ptr<MessageTimer> timer = timers_.begin()->second;
      timers_.erase(timers_.begin());
      timer->armed = false;
      // The lambda shares ownership of the timer, so the handler survives the destruction of its
      // pacer while it runs.
      return [timer] { timer->handler(); };
    }
    // Checked only after posted calls and due timers, so RunFor(0) still runs whatever is ready.
    if (now >= deadline) return {};
    Millis wakeAt = timers_.empty() ? deadline : std::min(deadline, timers_.begin()->first.first);
    // Without a limit there must be a plain wait: a duration near kForever would overflow when
    // added to the clock's time.
    if (wakeAt == kForever)
      wake_.wait(lock);
    else
      wake_.wait_for(lock, std::chrono::milliseconds(wakeAt - now));
  }
}

}  // namespace platform
