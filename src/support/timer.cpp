/*
 * Runs a component's periodic tick through one main-loop pacer, armed for a single deadline at a
 * time. A changed setting restarts the wait; after a tick the timer arms the next deadline itself,
 * unless the handler has restarted or destroyed it.
 */
#include "support/timer.h"

#include "platform/application.h"

namespace support {

TTimer::TTimer(base::TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  if (destroyed_) *destroyed_ = true;
}

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(std::uint32_t value) {
  if (value == interval_) return;
  interval_ = value;
  UpdateTimer();
}

void TTimer::SetOnTimer(base::TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  ++starts_;
  if (pacer_) pacer_->Disarm();
  if (interval_ == 0 || !enabled_ || !onTimer_) return;
  platform::MainLoop& loop = platform::App().Loop();
  if (!pacer_) pacer_ = loop.CreatePacer(platform::PacerKind::Message, 0, [this] { Timer(); });
  due_ = loop.Now() + interval_;
  pacer_->Arm(due_);
}

void TTimer::Timer() {
  std::uint64_t starts = starts_;
  bool destroyed = false;
  destroyed_ = &destroyed;
  platform::RunHandler([this] {
    // Calls a copy, so a handler that replaces OnTimer does not destroy itself while it runs.
    if (base::TNotifyEvent handler = onTimer_) handler(this);
  });
  // No member may be touched once the handler has deleted the timer.
  if (destroyed) return;
  destroyed_ = nullptr;
  if (starts != starts_) return;
  platform::Millis now = platform::App().Loop().Now();
  due_ += interval_;
  // Due 1000, interval 100, now 1350: due becomes 1100, then 1400.
  if (due_ <= now) due_ += ((now - due_) / interval_ + 1) * interval_;
  pacer_->Arm(due_);
}

}  // namespace support
