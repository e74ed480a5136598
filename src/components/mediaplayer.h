#pragma once
// The media player component: opens a file on the device its extension chooses, shows a video
// in a panel, plays with an end notification delivered on the main thread, and closes the
// device when destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/component.h"
#include "base/lifetoken.h"
#include "gfx/rect.h"
#include "platform/media.h"
#include "platform/window.h"

namespace components {

class TMediaPlayer : public base::TComponent {
public:
  explicit TMediaPlayer(base::TComponent* owner);
  ~TMediaPlayer() override;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& value) { fileName_ = value; }
  bool AutoRewind() const { return autoRewind_; }
  void SetAutoRewind(bool value) { autoRewind_ = value; }
  platform::Panel* Display() const { return display_; }
  void SetDisplay(platform::Panel* panel);
  const gfx::TRect& DisplayRect() const { return displayRect_; }
  void SetDisplayRect(const gfx::TRect& rect);
  const base::TNotifyEvent& OnNotify() const { return onNotify_; }
  void SetOnNotify(base::TNotifyEvent handler) { onNotify_ = std::move(handler); }

  // Opens FileName (closing what was open); raises EMCIDeviceError with the device's message.
  void Open();
  // Plays from the current position, first rewinding when at the end and AutoRewind is on.
  // OnNotify follows on the main thread when this play ends in any way, run as an event handler
  // (an exception goes to the standard handler); a play that replaces one still running
  // notifies for the earlier one at once.
  void Play();
  void Close();
  bool IsOpen() const { return device_ != nullptr; }

private:
  void Ended(std::uint64_t play);
  void PostNotify();
  void Notify();

  std::string fileName_;
  bool autoRewind_ = true;
  platform::Panel* display_ = nullptr;
  gfx::TRect displayRect_;
  base::TNotifyEvent onNotify_;
  std::unique_ptr<platform::MediaDevice> device_;
  bool playing_ = false;
  std::uint64_t playSerial_ = 0;
  // Watched by every notification on its way: one whose player has gone does nothing.
  base::TLifeToken life_;
};

}  // namespace components
