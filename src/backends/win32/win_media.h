#pragma once
// The media devices of the Windows program: the system's MCI devices, "sequencer" for MIDI,
// "waveaudio" for WAV and "avivideo" for AVI (drawing into the video panel's window), each
// play ending with an MM_MCINOTIFY message.
#include "platform/media.h"

namespace platform::win32 {

class MciMediaDevices : public MediaDevices {
public:
  std::unique_ptr<MediaDevice> Open(TMPDeviceTypes type, const std::string& path) override;
};

}  // namespace platform::win32
