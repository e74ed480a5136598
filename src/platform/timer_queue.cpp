/*
 * Keeps the waiting entries in a map; Arm and TakeDue both remove an entry through Disarm, so its
 * armed flag and its place in the map change together.
 */
#include "platform/timer_queue.h"

namespace platform {

void TimerQueue::Arm(const std::shared_ptr<Entry>& entry, Millis due) {
  Disarm(*entry);
  entry->key = {due, nextOrder_++};
  entry->armed = true;
  entries_.emplace(entry->key, entry);
}

void TimerQueue::Disarm(Entry& entry) {
  if (entry.armed) entries_.erase(entry.key);
  entry.armed = false;
}

std::shared_ptr<TimerQueue::Entry> TimerQueue::TakeDue(Millis t) {
  if (entries_.empty() || entries_.begin()->first.first > t) return nullptr;
  std::shared_ptr<Entry> entry = entries_.begin()->second;
  Disarm(*entry);
  return entry;
}

}  // namespace platform
