#pragma once
// The bookkeeping of calls waiting for a due time, shared by the loops that keep their own
// timers: entries are taken in order of (due time, order of arming), and arming an entry again
// moves it, so it waits at most once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/mainloop.h"

namespace platform {

class TimerQueue {
public:
  struct Entry {
    explicit Entry(std::function<void()> call) : call(std::move(call)) {}
    const std::function<void()> call;
    bool armed = false;
    std::pair<Millis, std::uint64_t> key;  // due time, order of arming
  };

  void Arm(const std::shared_ptr<Entry>& entry, Millis due);
  void Disarm(Entry& entry);
  bool Empty() const { return entries_.empty(); }
  // The first entry's due time; only for a queue that is not empty.
  Millis NextDue() const { return entries_.begin()->first.first; }
  // Takes out the first entry if it is due at or before t; null otherwise.
  std::shared_ptr<Entry> TakeDue(Millis t);

private:
  std::map<std::pair<Millis, std::uint64_t>, std::shared_ptr<Entry>> entries_;
  std::uint64_t nextOrder_ = 0;
};

// A pacer that is one entry of its loop's queue. The loop's ArmEntry and DisarmEntry add what it
// needs around the queue (a lock, a clamp to its clock).
template <class Loop>
class QueuedPacer : public Pacer {
public:
  QueuedPacer(Loop& loop, std::function<void()> handler)
      : loop_(loop), entry_(std::make_shared<TimerQueue::Entry>(std::move(handler))) {}
  ~QueuedPacer() override { loop_.DisarmEntry(*entry_); }
  void Arm(Millis deadline) override { loop_.ArmEntry(entry_, deadline); }
  void Disarm() override { loop_.DisarmEntry(*entry_); }

private:
  Loop& loop_;
  // Shared with the queue, so a call taken out survives its pacer's destruction by the handler.
  std::shared_ptr<TimerQueue::Entry> entry_;
};

}  // namespace platform
