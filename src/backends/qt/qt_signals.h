#pragma once
// The signals that ask a process to end (SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM) end
// the run cleanly: the handler only writes to a pipe, and the main loop terminates the
// application when it reads it, so the forms clean up as on any other end.
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace platform::qt {

class TerminationSignals {
public:
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// The first of those signals that came, or 0.
int EndingSignal();

}  // namespace platform::qt
