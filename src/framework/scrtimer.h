#pragma once
// The framework timer: a worker pacer one priority level below normal hands each tick to the
// main thread (after the ticks of normal timers due with it). The first tick comes at once when
// it starts; each next one is due one interval after the start of the previous tick, or at once
// when that tick took longer, so a slow handler lowers the rate without ticks piling up.
#include <cstdint>
#include <memory>

#include "base/lifetoken.h"
#include "components/timercomponent.h"
#include "platform/mainloop.h"

namespace framework {

class TScrTimer : public components::TTimerComponent<std::uint32_t> {
public:
  explicit TScrTimer(base::TComponent* owner) : TTimerComponent(owner) {}

  // A timer that keeps its beat: started again after it ticked, its first tick comes at the
  // next instant of its old rhythm (a whole number of intervals after its last tick's start,
  // later than now) instead of at once, so pausing it moves no tick that a running timer would
  // have had with something to do.
  bool KeepsBeat() const { return keepsBeat_; }
  void SetKeepsBeat(bool value) { keepsBeat_ = value; }

private:
  void UpdateTimer() override;
  void Timer();
  platform::Millis FirstDue(platform::Millis now) const;

  bool keepsBeat_ = false;
  bool ticked_ = false;
  bool running_ = false;
  platform::Millis lastStart_ = 0;
  std::uint64_t updates_ = 0;  // counts UpdateTimer, so a tick sees a change by its handler
  std::unique_ptr<platform::Pacer> pacer_;
  base::TLifeToken life_;
};

}  // namespace framework
