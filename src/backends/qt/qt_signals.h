#pragma once
// SIGTERM and SIGINT end the run cleanly: the handler only writes to a pipe, and the main loop
// terminates the application when it reads it, so the forms clean up as on any other end.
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

}  // namespace platform::qt
