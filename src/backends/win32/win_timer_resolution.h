#pragma once
// The system's timer resolution at 1 ms while the object lives. At Windows' default tick of
// 15.6 ms a wait of 20-25 ms lasts about 31 ms, so every transition and motion would run a third
// slow; the saver window holds one of these while it is up.
#include "backends/win32/win32.h"
#include <mmsystem.h>

namespace platform::win32 {

class FineTimerResolution {
public:
  FineTimerResolution() : granted_(timeBeginPeriod(kMillisecond) == TIMERR_NOERROR) {}
  ~FineTimerResolution() {
    if (granted_) timeEndPeriod(kMillisecond);
  }
  FineTimerResolution(const FineTimerResolution&) = delete;
  FineTimerResolution& operator=(const FineTimerResolution&) = delete;

private:
  static constexpr UINT kMillisecond = 1;
  const bool granted_;
};

}  // namespace platform::win32
