#pragma once
// The device kinds behind RealMediaDevices.
#include <memory>
#include <string>

#include "backends/media/sound_keep.h"
#include "platform/media.h"

namespace platform::media {

std::unique_ptr<MediaDevice> OpenSequencer(const std::string& path, std::shared_ptr<SoundKeep> keep);
// Wave audio, or an AVI clip with its sound when it has any.
std::unique_ptr<MediaDevice> OpenAvClip(TMPDeviceTypes type, const std::string& path,
                                        std::shared_ptr<SoundKeep> keep);

}  // namespace platform::media
