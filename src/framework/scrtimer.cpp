/*
 * Drives the timer's ticks through a pacer that is armed for one tick at a time. UpdateTimer
 * creates the pacer on first use and arms or disarms it; Timer runs the handler and arms the next
 * tick.
 */
#include "framework/scrtimer.h"

#include <algorithm>

#include "platform/application.h"

namespace framework {
namespace {
constexpr platform::ThreadPriority kBelowNormal = -1;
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
  const platform::Millis due = running_ ? lastStart_ + Interval() : FirstDue(loop.Now());
  running_ = true;
  pacer_->Arm(due);
}

platform::Millis TScrTimer::FirstDue(platform::Millis now) const {
  if (!keepsBeat_ || !ticked_ || now < lastStart_) return now;
  const platform::Millis interval = Interval();
  // With the last start at 1000, an interval of 40 and now at 1080, this gives 1120: an instant
  // equal to now is skipped.
  return lastStart_ + ((now - lastStart_) / interval + 1) * interval;
}

void TScrTimer::Timer() {
  platform::MainLoop& loop = platform::App().Loop();
  lastStart_ = loop.Now();
  ticked_ = true;
  std::uint64_t updates = updates_;
  if (!platform::RunHandlerFor(life_, [this] { CallOnTimer(); })) return;
  // The handler changed the timer, so UpdateTimer has already armed or disarmed the pacer; arming
  // here would override that.
  if (updates != updates_) return;
  pacer_->Arm(std::max(lastStart_ + Interval(), loop.Now()));
}

}  // namespace framework
