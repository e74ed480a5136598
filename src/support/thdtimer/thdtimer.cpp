#include "support/thdtimer/thdtimer.h"

namespace support {

platform::ThreadPriority ToPlatformPriority(TThreadPriority priority) {
  return static_cast<int>(priority) - static_cast<int>(tpNormal);
}

TThreadedTimer::TThreadedTimer(base::TComponent* owner)
    : TTimerComponent(owner), worker_(std::make_unique<TTimerThread>(*this)) {}

// The worker is parked for good and then destroyed; a tick already handed over never arrives.
// A disabled timer's worker is parked already.
TThreadedTimer::~TThreadedTimer() {
  SetEnabled(false);
  worker_.reset();
}

// The priority reaches the worker only if it has not run yet.
void TThreadedTimer::SetThreadPriority(TThreadPriority value) {
  if (value == threadPriority_) return;
  threadPriority_ = value;
  UpdateTimer();
}

void TThreadedTimer::UpdateTimer() {
  if (!worker_->Parked()) worker_->Park();
  if (Active() && worker_->Parked()) worker_->Release();
}

void TThreadedTimer::Tick() { CallOnTimer(); }

}  // namespace support
