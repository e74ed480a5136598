#pragma once
// Threads for work that must not hold up the main loop, such as decoding pictures. A job's work
// runs on one of them; its completion then runs on the main thread through the loop. Without
// threads (deterministic runs) both run at once, where the job is submitted, so what happens
// does not depend on how the threads were scheduled.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/mainloop.h"

namespace platform {

class Workers {
public:
  // threads 0: every job runs inline.
  Workers(MainLoop& loop, int threads);
  // Waits for the jobs that have started (their work should watch a cancel flag) and drops
  // those that have not; no completion runs after this.
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int Threads() const { return static_cast<int>(threads_.size()); }

  // Called on the main thread.
  void Submit(std::function<void()> work, std::function<void()> completion);

private:
  struct Job {
    std::function<void()> work, completion;
  };
  void Serve();

  MainLoop& loop_;
  // Completions posted to the loop check it, so none runs once the workers are gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// One thread a core the process may run on, at least one.
int WorkerThreadsForThisMachine();

}  // namespace platform
