#include "backends/qt/qt_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "backends/qt/qt_backend.h"
#include "platform/application.h"

namespace platform::qt {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM};

int pipeFds[2] = {-1, -1};
std::atomic<int> endingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set inside a signal handler");

void OnSignal(int signal) {
  int none = 0;
  endingSignal.compare_exchange_strong(none, signal);
  // A decode on the main thread holds the loop up: it stops at once, and the loop then reads the pipe.
  platform::RequestEnd();
  char c = 1;
  (void)!::write(pipeFds[1], &c, 1);
}

void Install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A second signal, should the clean-up hang, ends the program the default way.
  action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND;
  for (int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char buffer[16];
    while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    onSignal_();
  });
  Install(OnSignal);
}

TerminationSignals::~TerminationSignals() {
  if (!notifier_) return;
  Install(SIG_DFL);
  notifier_.reset();
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

int EndingSignal() { return endingSignal.load(); }

void RaiseEndingSignal() {
  const int signal = EndingSignal();
  if (signal == 0) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace platform::qt
