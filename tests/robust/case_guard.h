#pragma once
// What watches one hostile case from outside the engine: the heap it holds at its peak, a
// watchdog for a case that never ends, and a last word naming the case when the process dies
// of a signal or a sanitizer report.
#include <cstddef>
#include <string>

namespace robust_tests {

// The heap bytes held through operator new since the meter was last reset.
std::size_t PeakHeapBytes();
void ResetHeapPeak();

// A case holding more than this is stopped at once, before it can exhaust the machine.
inline constexpr std::size_t kHeapCeiling = std::size_t{1} << 30;

// Names the running case for the watchdog and the crash report; the watchdog stops the
// process, naming the case, when one runs longer than kCaseWallLimitSeconds.
class CaseGuard {
 public:
  explicit CaseGuard(const std::string& name);
  ~CaseGuard();
  CaseGuard(const CaseGuard&) = delete;
  CaseGuard& operator=(const CaseGuard&) = delete;
};

inline constexpr int kCaseWallLimitSeconds = 60;

// Writes "hostile case: <name>" to standard error; safe inside a signal handler.
void ReportCurrentCase(const char* why);

}  // namespace robust_tests
