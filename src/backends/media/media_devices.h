#pragma once
// The real media devices: MIDI through the software synthesizer and a General MIDI SoundFont,
// wave audio and AVI video through the decoding library, sound out through the sound device
// (silent real-time playback when there is none). A backend installs them with
// MediaDevicesScope. A sound output and the synthesizer are opened once and kept for the
// plays that follow, until the devices and every clip opened on them have gone, or CloseIdle.
#include <memory>
#include <string>

#include "backends/media/devices.h"
#include "platform/media.h"

namespace platform::media {

class RealMediaDevices : public MediaDevices {
public:
  ~RealMediaDevices() override;
  std::unique_ptr<MediaDevice> Open(TMPDeviceTypes type, const std::string& path) override;
  void CloseIdle() override;

  // How many synthesizers (each loading its SoundFont) and sound outputs were opened so far.
  int SynthesizersOpened() const { return keep_->SynthesizersOpened(); }
  int SoundOutputsOpened() const { return keep_->OutputsOpened(); }

private:
  std::shared_ptr<SoundKeep> keep_ = std::make_shared<SoundKeep>();
};

// $SCREENSAVER_SOUNDFONT when set, else the first General MIDI SoundFont installed in the usual
// places. Raises EMCIDeviceError (about the given file) when none can be read.
std::string SoundFontPath(const std::string& forFile);

// From now on the sound library's error notes (no sound card, no default device, ...) are
// dropped; the sound output falls back to silent playback on its own.
void QuietSoundLibrary();

}  // namespace platform::media
