#pragma once
// Threads for work that must not hold up the main loop, such as decoding pictures. A job's work
// runs on one of them; its completion then runs on the main thread through the loop. Without
// threads (deterministic runs) both run at once, where the job is submitted, so what happens
// does not depend on how the threads were scheduled. Threads start as jobs come, up to the
// given number, and end when they have waited idle for a while: after the start-up's decodes a
// saver keeps none waiting.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mainloop.h"

namespace platform {

class Workers {
public:
  static constexpr std::chrono::milliseconds kIdleEnd{2000};

  // threads 0: every job runs inline.
  Workers(MainLoop& loop, int threads, std::chrono::milliseconds idleEnd = kIdleEnd);
  // Waits for the jobs that have started (their work should watch a cancel flag) and drops
  // those that have not; no completion runs after this.
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // The most threads it runs at once.
  int Threads() const { return maxThreads_; }
  // The threads running now, busy or waiting for a job.
  int RunningThreads();

  // Called on the main thread.
  void Submit(std::function<void()> work, std::function<void()> completion);

private:
  struct Job {
    std::function<void()> work, completion;
  };
  struct Thread {
    std::thread thread;
    bool ended = false;  // under the lock
  };
  void Serve(Thread& self);
  // Joins the threads that ended idle; under the lock.
  void ReapEnded();

  MainLoop& loop_;
  // Completions posted to the loop check it, so none runs once the workers are gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  int maxThreads_;
  std::chrono::milliseconds idleEnd_;
  int idle_ = 0;  // threads waiting for a job
  std::list<Thread> threads_;
};

// One thread a core the process may run on, at least one.
int WorkerThreadsForThisMachine();

}  // namespace platform
