/*
 * Finds a SoundFont and opens the device for a clip type. The devices opened here share one
 * SoundKeep, so the synthesizer and sound output pass from one clip to the next.
 */
#include "backends/media/media_devices.h"

#include <unistd.h>

#include <cstdlib>

#include "backends/media/devices.h"
#include "base/exceptions.h"

namespace platform::media {
namespace {

constexpr const char* kSoundFontPlaces[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
};

bool Readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace

std::string SoundFontPath(const std::string& forFile) {
  // A variable set to an empty string counts as unset and falls through to the installed places.
  if (const char* given = std::getenv("SCREENSAVER_SOUNDFONT"); given && *given) {
    if (Readable(given)) return given;
    // An unreadable SoundFont named by the user raises rather than falling back to an installed
    // one.
    throw base::EMCIDeviceError("Cannot open " + forFile + ": the SoundFont " + given +
                                " (SCREENSAVER_SOUNDFONT) cannot be read");
  }
  // Order matters: the first readable entry wins.
  for (const char* place : kSoundFontPlaces)
    if (Readable(place)) return place;
  throw base::EMCIDeviceError(
      "Cannot open " + forFile +
      ": no General MIDI SoundFont is installed (SCREENSAVER_SOUNDFONT names one)");
}

RealMediaDevices::~RealMediaDevices() = default;

std::unique_ptr<MediaDevice> RealMediaDevices::Open(TMPDeviceTypes type, const std::string& path) {
  if (type == TMPDeviceTypes::dtSequencer) return OpenSequencer(path, keep_);
  return OpenAvClip(type, path, keep_);
}

void RealMediaDevices::CloseIdle() {
  keep_->CloseIdle();
}

}  // namespace platform::media
