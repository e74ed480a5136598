#pragma once
// The media device interface: one open clip on the device its file's extension chooses. The
// devices themselves are installed by a backend (real ones over the media libraries, or the
// simulated twins of deterministic runs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
  // Closes what the devices keep open for the next play (a sound output, a synthesizer with its
  // SoundFont loaded) and no open clip uses: no sound is coming for a while.
  virtual void CloseIdle() {}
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
// Raises EMCIDeviceError for a video destination whose size or far corner exceeds kMaxVideoSide.
void CheckVideoDestination(const TRect& destination);
// The longest time a device reports for a clip or a frame (about 34 years): a damaged file's
// larger numbers are taken as this, so no time arithmetic can overflow.
inline constexpr std::int64_t kLongestClip = std::int64_t{1} << 40;

// The installed devices; null when none are.
MediaDevices* InstalledMediaDevices();

}  // namespace platform
