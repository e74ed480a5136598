#pragma once
// The real media devices: MIDI through the software synthesizer and a General MIDI SoundFont,
// wave audio and AVI video through the decoding library, sound out through the sound device
// (silent real-time playback when there is none). A backend installs them with
// MediaDevicesScope.
#include <memory>
#include <string>

#include "platform/media.h"

namespace platform::media {

class RealMediaDevices : public MediaDevices {
public:
  std::unique_ptr<MediaDevice> Open(TMPDeviceTypes type, const std::string& path) override;
};

// $SCREENSAVER_SOUNDFONT when set, else the first General MIDI SoundFont installed in the usual
// places. Raises EMCIDeviceError (about the given file) when none can be read.
std::string SoundFontPath(const std::string& forFile);

// From now on the sound library's error notes (no sound card, no default device, ...) are
// dropped; the sound output falls back to silent playback on its own.
void QuietSoundLibrary();

}  // namespace platform::media
