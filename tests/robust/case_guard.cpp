#include "robust/case_guard.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace robust_tests {
namespace {

char gCase[512] = "";
std::atomic<long long> gCaseStart{0};  // steady-clock seconds; 0 between cases

long long NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WriteText(const char* text) {
  const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void OnSignal(int signal) {
  ReportCurrentCase(signal == SIGABRT ? "aborted" : "crashed");
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Watch() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long long start = gCaseStart.load();
    if (start != 0 && NowSeconds() - start > kCaseWallLimitSeconds) {
      ReportCurrentCase("runs too long (hung?)");
      std::_Exit(3);
    }
  }
}

// Under the sanitizers their own handlers report faults; the death callback adds the case.
void InstallReporters() {
  std::signal(SIGABRT, OnSignal);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback([] { ReportCurrentCase("stopped by the sanitizer"); });
#else
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, OnSignal);
#endif
  std::thread(Watch).detach();
}

}  // namespace

void ReportCurrentCase(const char* why) {
  WriteText("\nhostile case ");
  WriteText(why);
  WriteText(": ");
  WriteText(gCase);
  WriteText("\n");
}

CaseGuard::CaseGuard(const std::string& name) {
  static std::once_flag installed;
  std::call_once(installed, InstallReporters);
  const std::size_t n = std::min(name.size(), sizeof gCase - 1);
  std::memcpy(gCase, name.data(), n);
  gCase[n] = '\0';
#if defined(__SANITIZE_ADDRESS__)
  // The undefined-behaviour checker stops the process without the death callback, so the
  // name goes out first; the last one before a report is the case that caused it.
  WriteText("hostile case: ");
  WriteText(gCase);
  WriteText("\n");
#endif
  ResetHeapPeak();
  gCaseStart = NowSeconds();
}

CaseGuard::~CaseGuard() { gCaseStart = 0; }

}  // namespace robust_tests
