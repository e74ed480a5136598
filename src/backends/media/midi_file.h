#pragma once
// Standard MIDI files read far enough to know how long they play: the header, every track's
// events and the tempo changes among them. Plain C++, shared by the real sequencer (which
// refuses a damaged file at open rather than mid-play) and its simulated twin.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mainloop.h"

namespace platform::media {

// The time from the first event to the last end of a track, with the file's tempo map (120
// beats a minute until the first tempo change; SMPTE time codes have no tempo). Raises
// EMCIDeviceError naming the file: "not a MIDI file", or what is damaged.
Millis MidiLength(const std::vector<std::uint8_t>& bytes, const std::string& fileName);

// A file as the synthesizer gets it: its length, and its header and the tracks that were read,
// in order, with the header's track count set to them. Chunks of other kinds and bytes after the
// last track are left out: the synthesizer's own reader can loop for ever on a damaged one.
struct MidiClip {
  Millis length = 0;
  std::vector<std::uint8_t> playable;
};
MidiClip ReadMidi(const std::vector<std::uint8_t>& bytes, const std::string& fileName);

// The whole file's bytes; EMCIDeviceError when it cannot be read.
std::vector<std::uint8_t> ReadClipFile(const std::string& path);

}  // namespace platform::media
