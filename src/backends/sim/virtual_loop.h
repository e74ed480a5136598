#pragma once
// The main loop of deterministic runs: one thread and a virtual clock in milliseconds. Posted
// calls and both pacer kinds are events ordered by (due time, order of scheduling); handlers
// take no virtual time. Nothing runs unless the owner advances the clock.
#include <functional>
#include <memory>
#include <optional>

#include "platform/mainloop.h"
#include "platform/timer_queue.h"

namespace platform::sim {

class VirtualLoop : public MainLoop {
public:
  VirtualLoop();
  ~VirtualLoop() override;

  Millis Now() const override { return now_; }
  // Runs at the current time, after every event already due by then. Main thread only.
  void Post(std::function<void()> call) override;
  // Both kinds behave alike here; the priority has no meaning on a virtual clock.
  std::unique_ptr<Pacer> CreatePacer(PacerKind kind, ThreadPriority priority,
                                     std::function<void()> handler) override;
  // Runs events in order until Quit or until none is left.
  void Run() override;
  void Quit() override { quit_ = true; }

  // Runs every event due at or before t in order (also those scheduled meanwhile), then sets
  // the clock to t. Stops early, with the clock at the event that called Quit, and returns false
  // on Quit. A t in the past runs what is due now.
  bool AdvanceTo(Millis t);
  bool AdvanceBy(Millis duration) { return AdvanceTo(now_ + duration); }
  // The due time of the next event, if any.
  std::optional<Millis> NextEventTime() const;

private:
  friend class QueuedPacer<VirtualLoop>;
  void ArmEntry(const std::shared_ptr<TimerQueue::Entry>& event, Millis due);
  void DisarmEntry(TimerQueue::Entry& event) { events_.Disarm(event); }
  // Runs the first event if it is due at or before t; false when there is none.
  bool RunNext(Millis t);

  Millis now_ = 0;
  TimerQueue events_;
  bool quit_ = false;
};

}  // namespace platform::sim
