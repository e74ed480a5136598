#include "platform/worker_pacer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/threads.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Everything the worker thread and the posted calls share with the pacer. A posted call holds
// it alive, so it may still run (and find itself stale) after the pacer is gone.
struct WorkerState {
  WorkerState(MainLoop& loop, std::function<void()> handler)
      : loop(loop), handler(std::move(handler)) {}

  MainLoop& loop;
  const std::function<void()> handler;
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  bool armed = false;
  bool outstanding = false;  // a posted call has not yet run
  std::uint64_t generation = 0;  // bumped by Arm, Disarm and destruction: older calls are stale
  std::uint64_t postedGeneration = 0;
  Clock::time_point due;
};

void Deliver(const std::shared_ptr<WorkerState>& state, std::uint64_t generation) {
  {
    std::lock_guard lock(state->mutex);
    if (state->stop || generation != state->generation) return;
  }
  struct Finish {
    WorkerState& s;
    std::uint64_t g;
    ~Finish() {
      std::lock_guard lock(s.mutex);
      if (s.outstanding && s.postedGeneration == g) {
        s.outstanding = false;
        s.wake.notify_all();
      }
    }
  } finish{*state, generation};
  state->handler();
}

void RunWorker(const std::shared_ptr<WorkerState>& state, ThreadPriority priority) {
  ApplyThreadPriority(priority);
  std::unique_lock lock(state->mutex);
  while (!state->stop) {
    if (!state->armed || state->outstanding) {
      state->wake.wait(lock);
    } else if (Clock::now() < state->due) {
      state->wake.wait_until(lock, state->due);
    } else {
      state->armed = false;
      state->outstanding = true;
      std::uint64_t generation = state->postedGeneration = state->generation;
      lock.unlock();
      state->loop.Post([state, generation] { Deliver(state, generation); });
      lock.lock();
    }
  }
}

class WorkerPacer : public Pacer {
public:
  WorkerPacer(MainLoop& loop, ThreadPriority priority, std::function<void()> handler)
      : state_(std::make_shared<WorkerState>(loop, std::move(handler))),
        thread_(RunWorker, state_, priority) {}

  ~WorkerPacer() override {
    {
      std::lock_guard lock(state_->mutex);
      state_->stop = true;
      ++state_->generation;
    }
    state_->wake.notify_all();
    thread_.join();
  }

  // The deadline is on the loop's clock; the worker waits on the steady clock, so it is
  // converted here, on the main thread, where the loop's clock may be read.
  void Arm(Millis deadline) override {
    auto due = Clock::now() + std::chrono::milliseconds(deadline - state_->loop.Now());
    Reset(true, due);
  }

  void Disarm() override { Reset(false, Clock::time_point{}); }

private:
  void Reset(bool armed, Clock::time_point due) {
    {
      std::lock_guard lock(state_->mutex);
      state_->armed = armed;
      state_->due = due;
      state_->outstanding = false;
      ++state_->generation;
    }
    state_->wake.notify_all();
  }

  std::shared_ptr<WorkerState> state_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Pacer> CreateWorkerPacer(MainLoop& loop, ThreadPriority priority,
                                         std::function<void()> handler) {
  return std::make_unique<WorkerPacer>(loop, priority, std::move(handler));
}

}  // namespace platform
