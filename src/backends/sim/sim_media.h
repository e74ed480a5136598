#pragma once
// The simulated twins of the media devices for deterministic runs: each knows its clip's
// length from the real file (the MIDI tempo map, the wave stream's header, the AVI streams'
// durations), plays on the main loop's clock and ends at that length in its time. A video
// presents each decoded frame in its panel when the frame is due, so a frame written at any
// time shows the picture due then.
#include "platform/media.h"

namespace platform::sim {

class SimMediaDevices : public MediaDevices {
public:
  std::unique_ptr<MediaDevice> Open(TMPDeviceTypes type, const std::string& path) override;
};

}  // namespace platform::sim
