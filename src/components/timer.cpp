/*
 * Runs a repeating timer on the main loop by arming a pacer for one due time after another.
 */
#include "components/timer.h"

#include "platform/application.h"

namespace components {

void TTimer::UpdateTimer() {
  ++starts_;
  if (pacer_) pacer_->Disarm();
  if (!Active()) return;
  platform::MainLoop& loop = platform::App().Loop();
  if (!pacer_) pacer_ = loop.CreatePacer(platform::PacerKind::Message, 0, [this] { Timer(); });
  due_ = loop.Now() + Interval();
  pacer_->Arm(due_);
}

void TTimer::Timer() {
  std::uint64_t starts = starts_;
  if (!platform::RunHandlerFor(life_, [this] { CallOnTimer(); })) return;
  if (starts != starts_) return;
  platform::Millis now = platform::App().Loop().Now();
  const platform::Millis interval = Interval();
  due_ += interval;
  // Moves a late due time past now on the same rhythm: after adding interval 100, due 1100 at now
  // 1350 becomes 1400.
  if (due_ <= now) due_ += ((now - due_) / interval + 1) * interval;
  pacer_->Arm(due_);
}

}  // namespace components
