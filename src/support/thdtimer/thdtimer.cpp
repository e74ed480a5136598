#include "support/thdtimer/thdtimer.h"

namespace support {

platform::ThreadPriority ToPlatformPriority(TThreadPriority priority) {
  return static_cast<int>(priority) - static_cast<int>(tpNormal);
}

TThreadedTimer::TThreadedTimer(base::TComponent* owner)
    : TComponent(owner), worker_(std::make_unique<TTimerThread>(*this)) {}

// The worker is parked for good and then destroyed; a tick already handed over never arrives.
TThreadedTimer::~TThreadedTimer() {
  enabled_ = false;
  UpdateWorker();
  worker_.reset();
}

void TThreadedTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  UpdateWorker();
}

void TThreadedTimer::SetInterval(std::uint16_t value) {
  if (value == interval_) return;
  interval_ = value;
  UpdateWorker();
}

void TThreadedTimer::SetOnTimer(base::TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateWorker();
}

// The priority reaches the worker only if it has not run yet.
void TThreadedTimer::SetThreadPriority(TThreadPriority value) {
  if (value == threadPriority_) return;
  threadPriority_ = value;
  UpdateWorker();
}

void TThreadedTimer::UpdateWorker() {
  if (!worker_->Parked()) worker_->Park();
  if (interval_ != 0 && enabled_ && onTimer_ && worker_->Parked()) worker_->Release();
}

// A copy runs, so the handler may replace itself.
void TThreadedTimer::Tick() {
  if (base::TNotifyEvent handler = onTimer_) handler(this);
}

}  // namespace support
