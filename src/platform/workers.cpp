#include "platform/workers.h"

#include "platform/threads.h"

namespace platform {

Workers::Workers(MainLoop& loop, int threads) : loop_(loop) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
}

Workers::~Workers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  *alive_ = false;
}

void Workers::Submit(std::function<void()> work, std::function<void()> completion) {
  if (threads_.empty()) {
    work();
    completion();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(work), std::move(completion)});
  }
  wake_.notify_one();
}

void Workers::Serve() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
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
