#include "framework/scrtimer.h"

#include <algorithm>

#include "platform/application.h"

namespace framework {
namespace {
constexpr platform::ThreadPriority kBelowNormal = -1;
}

TScrTimer::TScrTimer(base::TComponent* owner) : TComponent(owner) {}

TScrTimer::~TScrTimer() {
  if (destroyed_) *destroyed_ = true;
}

void TScrTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  UpdateTimer();
}

void TScrTimer::SetInterval(std::uint32_t value) {
  if (value == interval_) return;
  interval_ = value;
  UpdateTimer();
}

void TScrTimer::SetOnTimer(base::TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

// Starting ticks at once; a new interval while running counts from the last tick's start.
void TScrTimer::UpdateTimer() {
  ++updates_;
  if (!Active()) {
    running_ = false;
    if (pacer_) pacer_->Disarm();
    return;
  }
  platform::MainLoop& loop = platform::App().Loop();
  if (!pacer_) pacer_ = loop.CreatePacer(platform::PacerKind::Worker, kBelowNormal, [this] { Timer(); });
  platform::Millis due = running_ ? lastStart_ + interval_ : loop.Now();
  running_ = true;
  pacer_->Arm(due);
}

void TScrTimer::Timer() {
  platform::MainLoop& loop = platform::App().Loop();
  lastStart_ = loop.Now();
  std::uint64_t updates = updates_;
  bool destroyed = false;
  destroyed_ = &destroyed;
  platform::RunHandler([this] {
    if (base::TNotifyEvent handler = onTimer_) handler(this);
  });
  if (destroyed) return;
  destroyed_ = nullptr;
  if (updates != updates_) return;
  pacer_->Arm(std::max(lastStart_ + interval_, loop.Now()));
}

}  // namespace framework
