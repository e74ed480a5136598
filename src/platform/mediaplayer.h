#pragma once
// The media player component: opens a file on the device its extension chooses, shows a video
// in a panel, plays with an end notification delivered on the main thread, and closes the
// device when destroyed. The devices themselves are installed by a backend (real ones over the
// media libraries, or the simulated twins of deterministic runs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/component.h"
#include "gfx/rect.h"
#include "platform/window.h"

namespace platform {

enum class TMPDeviceTypes { dtSequencer, dtWaveAudio, dtAVIVideo };

// One open clip. Created and destroyed on the main thread.
class MediaDevice {
public:
  // Closes the device: playback stops, and once the destructor has returned `ended` is never
  // called again.
  virtual ~MediaDevice() = default;

  // Plays from the current position. `ended` is called once, from any thread, when the end is
  // reached; a play at the end ends at once. A Play while playing replaces the earlier one,
  // whose `ended` is then never called.
  virtual void Play(std::function<void()> ended) = 0;
  // Whether the position is at the end of the clip (also before any play of an empty clip).
  virtual bool AtEnd() const = 0;
  // Back to the start; only while not playing.
  virtual void Rewind() = 0;
  // Where a video's frames go: the panel (none: nowhere) and the destination rectangle in it,
  // an empty rectangle meaning the clip's natural size at the panel's top-left. Devices without
  // pictures ignore it. Raises EMCIDeviceError for a rectangle too large to show.
  virtual void SetDisplay(Panel* panel, const TRect& destination) = 0;
};

class MediaDevices {
public:
  virtual ~MediaDevices() = default;
  // Raises EMCIDeviceError saying what failed and why.
  virtual std::unique_ptr<MediaDevice> Open(TMPDeviceTypes type, const std::string& path) = 0;
};

// The installed devices stay owned by the caller; installed for the scope's lifetime, the
// earlier ones coming back after it.
class MediaDevicesScope {
public:
  explicit MediaDevicesScope(MediaDevices& devices);
  ~MediaDevicesScope();
  MediaDevicesScope(const MediaDevicesScope&) = delete;
  MediaDevicesScope& operator=(const MediaDevicesScope&) = delete;

private:
  MediaDevices* previous_;
};

// The device for a file name by its extension, compared without case: "mid" and "rmi" the MIDI
// sequencer, "wav" wave audio, "avi" video. Raises EMCIDeviceError for any other.
TMPDeviceTypes DeviceTypeOf(const std::string& fileName);

// The largest video picture side a device shows.
inline constexpr int kMaxVideoSide = 8192;
// The longest time a device reports for a clip or a frame (about 34 years): a damaged file's
// larger numbers are taken as this, so no time arithmetic can overflow.
inline constexpr std::int64_t kLongestClip = std::int64_t{1} << 40;

class TMediaPlayer : public base::TComponent {
public:
  explicit TMediaPlayer(base::TComponent* owner);
  ~TMediaPlayer() override;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& value) { fileName_ = value; }
  bool AutoRewind() const { return autoRewind_; }
  void SetAutoRewind(bool value) { autoRewind_ = value; }
  Panel* Display() const { return display_; }
  void SetDisplay(Panel* panel);
  const TRect& DisplayRect() const { return displayRect_; }
  void SetDisplayRect(const TRect& rect);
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
  Panel* display_ = nullptr;
  TRect displayRect_;
  base::TNotifyEvent onNotify_;
  std::unique_ptr<MediaDevice> device_;
  bool playing_ = false;
  std::uint64_t playSerial_ = 0;
  // Held by every notification on its way; a notification whose player has gone finds it empty.
  std::shared_ptr<TMediaPlayer*> self_;
};

}  // namespace platform
