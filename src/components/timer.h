#pragma once
// The window-message timer: a timer of the main loop itself. The first tick comes one interval
// after it starts; later ticks keep that rhythm, and ticks missed while the main thread was busy
// are dropped rather than delivered in a burst.
#include <cstdint>
#include <memory>

#include "base/lifetoken.h"
#include "components/timercomponent.h"
#include "platform/mainloop.h"

namespace components {

class TTimer : public TTimerComponent<std::uint32_t> {
public:
  explicit TTimer(base::TComponent* owner) : TTimerComponent(owner) {}

private:
  // Stops the timer and, when it should run, starts it anew from now.
  void UpdateTimer() override;
  void Timer();

  platform::Millis due_ = 0;
  std::uint64_t starts_ = 0;  // counts UpdateTimer, so a tick sees a restart by its handler
  std::unique_ptr<platform::Pacer> pacer_;
  base::TLifeToken life_;
};

}  // namespace components
