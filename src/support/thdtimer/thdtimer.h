#pragma once
// A timer component whose waits are paced by a worker pacer of its own and whose ticks run on
// the main thread.
#include <cstdint>
#include <memory>

#include "components/timercomponent.h"
#include "platform/mainloop.h"
#include "support/thdtimer/timerthread.h"

namespace support {

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// tpIdle -> -3 ... tpNormal -> 0 ... tpTimeCritical -> +3.
platform::ThreadPriority ToPlatformPriority(TThreadPriority priority);

// Its Interval is 16 bits wide: a longer interval wraps modulo 65536 at the caller's conversion.
class TThreadedTimer : public components::TTimerComponent<std::uint16_t> {
public:
  explicit TThreadedTimer(base::TComponent* owner);
  ~TThreadedTimer() override;

  TThreadPriority ThreadPriority() const { return threadPriority_; }
  void SetThreadPriority(TThreadPriority value);

  // Calls OnTimer with this timer as sender, when assigned. Runs on the main thread.
  virtual void Tick();

private:
  // Parks the worker, and lets it go on when the timer should tick.
  void UpdateTimer() override;

  TThreadPriority threadPriority_ = tpNormal;
  std::unique_ptr<TTimerThread> worker_;
};

}  // namespace support
