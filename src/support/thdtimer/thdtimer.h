#pragma once
// A timer component whose waits are paced by a worker of its own and whose ticks run on the
// main thread.
#include <cstdint>
#include <memory>

#include "base/component.h"
#include "platform/mainloop.h"
#include "support/thdtimer/timerthread.h"

namespace support {

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// tpIdle -> -3 ... tpNormal -> 0 ... tpTimeCritical -> +3.
platform::ThreadPriority ToPlatformPriority(TThreadPriority priority);

class TThreadedTimer : public base::TComponent {
public:
  explicit TThreadedTimer(base::TComponent* owner);
  ~TThreadedTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // 16 bits wide: a longer interval wraps modulo 65536 at the caller's conversion.
  std::uint16_t Interval() const { return interval_; }
  void SetInterval(std::uint16_t value);
  const base::TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(base::TNotifyEvent handler);
  TThreadPriority ThreadPriority() const { return threadPriority_; }
  void SetThreadPriority(TThreadPriority value);

  // Calls OnTimer with this timer as sender, when assigned. Runs on the main thread.
  virtual void Tick();

private:
  void UpdateWorker();

  bool enabled_ = true;
  std::uint16_t interval_ = 1000;
  base::TNotifyEvent onTimer_;
  TThreadPriority threadPriority_ = tpNormal;
  std::unique_ptr<TTimerThread> worker_;
};

}  // namespace support
