#include "support/thdtimer/timerthread.h"

#include "platform/application.h"
#include "support/thdtimer/thdtimer.h"

namespace support {

void TTimerThread::Park() {
  parked_ = true;
  if (step_ == Step::Waiting) pacer_->Disarm();
}

void TTimerThread::Release() {
  parked_ = false;
  switch (step_) {
    case Step::NewWait:
      BeginWait();
      break;
    case Step::Waiting:
      // The wait keeps the deadline it had when it began: a late release ticks at once.
      pacer_->Arm(deadline_);
      break;
    case Step::HandingOver:
      // The tick's end starts the next full wait.
      break;
  }
}

// The interval is read anew for every wait.
void TTimerThread::BeginWait() {
  platform::MainLoop& loop = platform::App().Loop();
  if (!pacer_) {
    pacer_ = loop.CreatePacer(platform::PacerKind::Worker,
                              ToPlatformPriority(OwningTimer.ThreadPriority()), [this] { HandOver(); });
  }
  step_ = Step::Waiting;
  deadline_ = loop.Now() + OwningTimer.Interval();
  pacer_->Arm(deadline_);
}

// The next wait begins only after the tick has run: one tick outstanding, none made up for.
void TTimerThread::HandOver() {
  step_ = Step::HandingOver;
  if (!platform::RunHandlerFor(life_, [this] { OwningTimer.Tick(); })) return;
  step_ = Step::NewWait;
  if (!parked_) BeginWait();
}

}  // namespace support
