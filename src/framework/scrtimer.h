#pragma once
// The framework timer: a worker one priority level below normal paces it and hands each tick
// to the main thread. The first tick comes at once when it starts; each next one is due one
// interval after the start of the previous tick, or at once when that tick took longer, so a
// slow handler lowers the rate without ticks piling up.
#include <cstdint>
#include <memory>

#include "base/component.h"
#include "platform/mainloop.h"

namespace framework {

class TScrTimer : public base::TComponent {
public:
  explicit TScrTimer(base::TComponent* owner);
  ~TScrTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Milliseconds; 0 means no ticks.
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t value);
  const base::TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(base::TNotifyEvent handler);

private:
  bool Active() const { return enabled_ && interval_ != 0 && onTimer_; }
  void UpdateTimer();
  void Timer();

  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  base::TNotifyEvent onTimer_;
  bool running_ = false;
  platform::Millis lastStart_ = 0;
  std::uint64_t updates_ = 0;  // counts UpdateTimer, so a tick sees a change by its handler
  std::unique_ptr<platform::Pacer> pacer_;
  bool* destroyed_ = nullptr;
};

}  // namespace framework
