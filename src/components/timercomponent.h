#pragma once
// What the timer components share: the Enabled, Interval and OnTimer properties, each change
// handed to the kind's UpdateTimer, and the call of OnTimer for a tick. The pacing rules are
// the kinds' own.
#include <utility>

#include "base/component.h"

namespace components {

template <typename IntervalType>
class TTimerComponent : public base::TComponent {
public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
  }
  // Milliseconds; 0 means no ticks.
  IntervalType Interval() const { return interval_; }
  void SetInterval(IntervalType value) {
    if (value == interval_) return;
    interval_ = value;
    UpdateTimer();
  }
  const base::TNotifyEvent& OnTimer() const { return onTimer_; }
  // Handlers cannot be compared, so every assignment counts as a change.
  void SetOnTimer(base::TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    UpdateTimer();
  }

protected:
  explicit TTimerComponent(base::TComponent* owner) : TComponent(owner) {}

  // Enabled, with a non-zero interval and a handler: the timer should tick.
  bool Active() const { return enabled_ && interval_ != 0 && onTimer_; }
  // A copy runs, so the handler may replace itself.
  void CallOnTimer() {
    if (base::TNotifyEvent handler = onTimer_) handler(this);
  }
  // Applies a changed property: stops, starts or re-times the ticks.
  virtual void UpdateTimer() = 0;

private:
  bool enabled_ = true;
  IntervalType interval_ = 1000;
  base::TNotifyEvent onTimer_;
};

}  // namespace components
