/*
 * Runs jobs on threads started on demand. Submit queues a job, Serve takes jobs in order, runs the
 * work without the lock and posts the completion to the loop. mutex_ guards the queue, the idle
 * count and the flags that end threads.
 */
#include "platform/workers.h"

#include "platform/threads.h"

namespace platform {

Workers::Workers(MainLoop& loop, int threads, std::chrono::milliseconds idleEnd)
    : loop_(loop), maxThreads_(threads < 0 ? 0 : threads), idleEnd_(idleEnd) {}

Workers::~Workers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Joined without the lock, which Serve must take again to see stopping_.
  for (Thread& t : threads_) t.thread.join();
  *alive_ = false;
}

int Workers::RunningThreads() {
  std::lock_guard lock(mutex_);
  int running = 0;
  for (const Thread& t : threads_) running += t.ended ? 0 : 1;
  return running;
}

void Workers::ReapEnded() {
  for (auto t = threads_.begin(); t != threads_.end();) {
    if (!t->ended) {
      ++t;
      continue;
    }
    t->thread.join();  // it has left Serve; at most its return is left to run
    t = threads_.erase(t);
  }
}

void Workers::Submit(std::function<void()> work, std::function<void()> completion) {
  if (maxThreads_ == 0) {
    work();
    completion();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // An ended thread still fills a place under maxThreads_ until it is reaped.
    ReapEnded();
    queue_.push_back({std::move(work), std::move(completion)});
    // Compared with the whole queue, as idle_ still counts a thread that was notified but has not
    // yet woken: one idle thread and two queued jobs start another.
    if (idle_ < static_cast<int>(queue_.size()) && static_cast<int>(threads_.size()) < maxThreads_) {
      // A list element never moves, so the reference Serve holds stays good.
      Thread& t = threads_.emplace_back();
      t.thread = std::thread([this, &t] { Serve(t); });
    }
  }
  wake_.notify_one();
}

void Workers::Serve(Thread& self) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      const bool woken = wake_.wait_for(lock, idleEnd_, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (stopping_) return;
      if (!woken) {
        self.ended = true;
        return;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job.work();
    loop_.Post([alive = alive_, completion = std::move(job.completion)] {
      if (*alive) completion();
    });
  }
}

int WorkerThreadsForThisMachine() { return ProcessorsThisProcessMayUse(); }

}  // namespace platform
