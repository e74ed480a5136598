#include "platform/pacer_thread.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/application.h"
#include "platform/threads.h"
#include "platform/timer_queue.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

Millis SteadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

// A pacer's place in the queue. Handed over, it waits in the calls due under the key
// (minus its priority, its order of arming), which is their running order.
struct PacedEntry : TimerQueue::Entry {
  PacedEntry(std::function<void()> call, ThreadPriority priority)
      : Entry(std::move(call)), priority(priority) {}
  std::pair<Millis, std::uint64_t> DueKey() const { return {-priority, key.second}; }
  const ThreadPriority priority;
  bool handedOver = false;
};

using DueCalls = std::map<std::pair<Millis, std::uint64_t>, std::shared_ptr<TimerQueue::Entry>>;

}  // namespace

// What the thread, the pacers and the posted calls share. A posted call holds it alive.
struct PacingState {
  explicit PacingState(MainLoop& loop) : loop(loop) {}

  MainLoop& loop;
  std::mutex mutex;
  std::condition_variable wake;
  TimerQueue queue;  // deadlines in milliseconds of the steady clock
  DueCalls due;  // handed over, waiting for the posted call
  bool posted = false;  // a call that runs `due` is on its way to the main thread
  bool stop = false;
  ThreadPriority priority = 0;  // the highest asked for, at least normal
};

namespace {

// Under the lock.
void HandOverDue(PacingState& state, Millis now) {
  while (std::shared_ptr<TimerQueue::Entry> taken = state.queue.TakeDue(now)) {
    auto& entry = static_cast<PacedEntry&>(*taken);
    entry.handedOver = true;
    state.due.emplace(entry.DueKey(), std::move(taken));
  }
}

// Under the lock: the entry neither waits nor is handed over.
void Withdraw(PacingState& state, PacedEntry& entry) {
  if (entry.handedOver) state.due.erase(entry.DueKey());
  entry.handedOver = false;
  state.queue.Disarm(entry);
}

// The posted call. It also takes what fell due on its way; a pacer armed again by a handler
// waits for the next one, so a handler that re-arms at once cannot hold the main thread here.
// A call whose pacer was armed again, disarmed or destroyed meanwhile is stale: its entry is
// no longer handed over, or under another order of arming.
void RunDue(PacingState& state) {
  DueCalls calls;
  {
    std::lock_guard lock(state.mutex);
    HandOverDue(state, SteadyMillis());
    calls.swap(state.due);
    state.posted = false;
  }
  // Each entry is held here while its handler runs, so the handler may destroy its pacer.
  for (const auto& [key, taken] : calls) {
    auto& entry = static_cast<PacedEntry&>(*taken);
    {
      std::lock_guard lock(state.mutex);
      if (!entry.handedOver || entry.DueKey() != key) continue;
      entry.handedOver = false;
    }
    RunHandler(entry.call);
  }
}

void Pace(const std::shared_ptr<PacingState>& state) {
  ThreadPriority applied = 0;
  std::unique_lock lock(state->mutex);
  while (!state->stop) {
    if (state->priority > applied) ApplyThreadPriority(applied = state->priority);
    HandOverDue(*state, SteadyMillis());
    if (!state->due.empty() && !state->posted) {
      state->posted = true;
      lock.unlock();
      state->loop.Post([state] { RunDue(*state); });
      lock.lock();
    } else if (state->queue.Empty()) {
      state->wake.wait(lock);
    } else {
      const Clock::time_point next{std::chrono::milliseconds(state->queue.NextDue())};
      state->wake.wait_until(lock, next);
    }
  }
}

class ThreadPacer : public Pacer {
public:
  ThreadPacer(std::shared_ptr<PacingState> state, std::shared_ptr<PacedEntry> entry)
      : state_(std::move(state)), entry_(std::move(entry)) {}
  ~ThreadPacer() override { Disarm(); }

  // The deadline is on the loop's clock, which is read here, on the main thread, before the
  // steady clock, so the converted deadline is never early.
  void Arm(Millis deadline) override {
    const Millis wait = deadline - state_->loop.Now();
    const Millis due = SteadyMillis() + wait;
    bool sooner;
    {
      std::lock_guard lock(state_->mutex);
      Withdraw(*state_, *entry_);
      sooner = state_->queue.Empty() || due < state_->queue.NextDue();
      state_->queue.Arm(entry_, due);
    }
    if (sooner) state_->wake.notify_one();
  }

  void Disarm() override {
    std::lock_guard lock(state_->mutex);
    Withdraw(*state_, *entry_);
  }

private:
  std::shared_ptr<PacingState> state_;
  std::shared_ptr<PacedEntry> entry_;
};

}  // namespace

PacerThread::PacerThread(MainLoop& loop) : state_(std::make_shared<PacingState>(loop)) {}

PacerThread::~PacerThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_one();
  thread_.join();
}

std::unique_ptr<Pacer> PacerThread::CreatePacer(ThreadPriority priority,
                                                std::function<void()> handler) {
  bool raised;
  {
    std::lock_guard lock(state_->mutex);
    raised = priority > state_->priority;
    if (raised) state_->priority = priority;
  }
  if (raised) state_->wake.notify_one();
  if (!thread_.joinable()) thread_ = std::thread(Pace, state_);
  auto entry = std::make_shared<PacedEntry>(std::move(handler), priority);
  return std::make_unique<ThreadPacer>(state_, std::move(entry));
}

}  // namespace platform
