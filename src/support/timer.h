#pragma once
// The window-message timer: a timer of the main loop itself. The first tick comes one interval
// after it starts; later ticks keep that rhythm, and ticks missed while the main thread was busy
// are dropped rather than delivered in a burst.
#include <cstdint>
#include <memory>

#include "base/component.h"
#include "platform/mainloop.h"

namespace support {

class TTimer : public base::TComponent {
public:
  explicit TTimer(base::TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Milliseconds; 0 means no ticks.
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t value);
  const base::TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(base::TNotifyEvent handler);

private:
  // Stops the timer and, when it should run, starts it anew from now.
  void UpdateTimer();
  void Timer();

  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  base::TNotifyEvent onTimer_;
  platform::Millis due_ = 0;
  std::uint64_t starts_ = 0;  // counts UpdateTimer, so a tick sees a restart by its handler
  std::unique_ptr<platform::Pacer> pacer_;
  bool* destroyed_ = nullptr;
};

}  // namespace support
