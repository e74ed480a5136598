/*
 * Runs calls in virtual time, on the thread that drives it. Posted calls and pacer deadlines share
 * one collection of events, keyed by due time and then by order of scheduling. RunNext takes out
 * the first event, sets the clock to its due time and calls it; Run and AdvanceTo repeat that
 * until a quit or until no event is due.
 */
#include "platform/sim/virtual_loop.h"

#include <algorithm>
#include <limits>

namespace platform::sim {

struct VirtualLoop::Event {
  explicit Event(std::function<void()> call) : call(std::move(call)) {}
  const std::function<void()> call;
  bool scheduled = false;
  EventKey key;
};

class VirtualPacer : public Pacer {
public:
  VirtualPacer(VirtualLoop& loop, std::function<void()> handler)
      : loop_(loop), event_(std::make_shared<VirtualLoop::Event>(std::move(handler))) {}
  ~VirtualPacer() override { loop_.Cancel(*event_); }
  void Arm(Millis deadline) override { loop_.Schedule(event_, deadline); }
  void Disarm() override { loop_.Cancel(*event_); }

private:
  VirtualLoop& loop_;
  std::shared_ptr<VirtualLoop::Event> event_;
};

VirtualLoop::VirtualLoop() = default;
VirtualLoop::~VirtualLoop() = default;

void VirtualLoop::Post(std::function<void()> call) {
  Schedule(std::make_shared<Event>(std::move(call)), now_);
}

std::unique_ptr<Pacer> VirtualLoop::CreatePacer(PacerKind, ThreadPriority,
                                                std::function<void()> handler) {
  return std::make_unique<VirtualPacer>(*this, std::move(handler));
}

// A deadline already passed is due now, after what is queued for now.
void VirtualLoop::Schedule(const std::shared_ptr<Event>& event, Millis due) {
  Cancel(*event);
  // With now_ at 100, a deadline of 40 is keyed 100, so RunNext never sets the clock back.
  event->key = {std::max(due, now_), nextOrder_++};
  event->scheduled = true;
  events_.emplace(event->key, event);
}

void VirtualLoop::Cancel(Event& event) {
  if (event.scheduled) events_.erase(event.key);
  event.scheduled = false;
}

bool VirtualLoop::RunNext(Millis t) {
  if (events_.empty() || events_.begin()->first.first > t) return false;
  // Held here while it runs: a pacer may destroy itself from its handler.
  std::shared_ptr<Event> event = events_.begin()->second;
  // Taken out before the call, so a handler that arms its own pacer again keeps the new entry.
  Cancel(*event);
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
  // After a quit the clock stays at the last event run instead of moving on to t.
  if (quit_) {
    quit_ = false;
    return false;
  }
  // With events at 20 and 70, AdvanceTo(50) runs the first and ends at 50.
  now_ = std::max(now_, t);
  return true;
}

std::optional<Millis> VirtualLoop::NextEventTime() const {
  if (events_.empty()) return std::nullopt;
  return events_.begin()->first.first;
}

}  // namespace platform::sim
