#include "backends/sim/virtual_loop.h"

#include <algorithm>
#include <limits>

namespace platform::sim {

VirtualLoop::VirtualLoop() = default;
VirtualLoop::~VirtualLoop() = default;

void VirtualLoop::Post(std::function<void()> call) {
  ArmEntry(std::make_shared<TimerQueue::Entry>(std::move(call)), now_);
}

std::unique_ptr<Pacer> VirtualLoop::CreatePacer(PacerKind, ThreadPriority,
                                                std::function<void()> handler) {
  return std::make_unique<QueuedPacer<VirtualLoop>>(*this, std::move(handler));
}

// A deadline already passed is due now, after what is queued for now.
void VirtualLoop::ArmEntry(const std::shared_ptr<TimerQueue::Entry>& event, Millis due) {
  events_.Arm(event, std::max(due, now_));
}

bool VirtualLoop::RunNext(Millis t) {
  // Held here while it runs: a pacer may destroy itself from its handler.
  std::shared_ptr<TimerQueue::Entry> event = events_.TakeDue(t);
  if (!event) return false;
  now_ = event->key.first;
  event->call();
  return true;
}

void VirtualLoop::Run() {
  quit_ = false;
  while (!quit_ && RunNext(std::numeric_limits<Millis>::max())) {
  }
  quit_ = false;
}

bool VirtualLoop::AdvanceTo(Millis t) {
  quit_ = false;
  while (!quit_ && RunNext(t)) {
  }
  if (quit_) {
    quit_ = false;
    return false;
  }
  now_ = std::max(now_, t);
  return true;
}

std::optional<Millis> VirtualLoop::NextEventTime() const {
  if (events_.Empty()) return std::nullopt;
  return events_.NextDue();
}

}  // namespace platform::sim
