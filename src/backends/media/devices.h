#pragma once
// The device kinds behind RealMediaDevices.
#include <memory>
#include <string>

#include "platform/media.h"

namespace platform::media {

std::unique_ptr<MediaDevice> OpenSequencer(const std::string& path);
// Wave audio, or an AVI clip with its sound when it has any.
std::unique_ptr<MediaDevice> OpenAvClip(TMPDeviceTypes type, const std::string& path);

}  // namespace platform::media
