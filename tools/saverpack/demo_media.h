#pragma once
// The demo saver's music and video, made here as well: short MIDI tunes and an uncompressed AVI
// clip, so the demo needs no media from elsewhere.
#include <cstdint>
#include <vector>

namespace saverpack {

using Bytes = std::vector<std::uint8_t>;

// A one-track MIDI file playing the notes (MIDI note numbers) one after another, each an eighth
// note at 120 beats a minute, on the given General MIDI instrument.
Bytes MakeTune(const std::vector<int>& notes, int instrument);

// An AVI clip of 24-bit uncompressed frames: a ball bouncing over a colour wash.
Bytes MakeClip(int width, int height, int frames, int framesPerSecond);

}  // namespace saverpack
