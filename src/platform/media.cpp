/*
 * Keeps the currently installed media devices, picks a device type from a file name's extension
 * and refuses video rectangles that are too large. Both checks report failure by throwing
 * base::EMCIDeviceError with a message naming the file or the rectangle.
 */
#include "platform/media.h"

#include <cctype>
#include <string>

#include "base/exceptions.h"

namespace platform {
namespace {

MediaDevices* installed = nullptr;

std::string LowerExtension(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/clip" has no extension, while
  // "/a.b/clip.AVI" gives "avi".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = fileName.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

// Each scope remembers what it replaced, so nested scopes must end in reverse order for the right
// devices to come back.
MediaDevicesScope::MediaDevicesScope(MediaDevices& devices) : previous_(installed) {
  installed = &devices;
}
MediaDevicesScope::~MediaDevicesScope() { installed = previous_; }

MediaDevices* InstalledMediaDevices() { return installed; }

TMPDeviceTypes DeviceTypeOf(const std::string& fileName) {
  const std::string extension = LowerExtension(fileName);
  if (extension == "mid" || extension == "rmi") return TMPDeviceTypes::dtSequencer;
  if (extension == "wav") return TMPDeviceTypes::dtWaveAudio;
  if (extension == "avi") return TMPDeviceTypes::dtAVIVideo;
  throw base::EMCIDeviceError("Cannot open " + fileName + ": no media device plays files " +
                              (extension.empty() ? std::string("without an extension")
                                                 : "with the extension \"" + extension + "\""));
}

void CheckVideoDestination(const TRect& d) {
  if (d.IsEmpty()) return;
  // Sides are computed in 64 bits because a left of -2000000000 and a right of 2000000000 lie
  // 4000000000 apart, more than a 32-bit int holds. Right and bottom are also tested by
  // themselves, so a small rectangle lying too far out is refused too.
  const auto tooLarge = [](std::int64_t side) { return side > kMaxVideoSide; };
  if (tooLarge(std::int64_t{d.Right} - d.Left) || tooLarge(std::int64_t{d.Bottom} - d.Top) ||
      tooLarge(d.Right) || tooLarge(d.Bottom))
    throw base::EMCIDeviceError("Cannot show a video in the rectangle (" + std::to_string(d.Left) +
                                ", " + std::to_string(d.Top) + ", " + std::to_string(d.Right) +
                                ", " + std::to_string(d.Bottom) + "): at most " +
                                std::to_string(kMaxVideoSide) + " pixels a side");
}

}  // namespace platform
