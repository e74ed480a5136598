#pragma once
// Test fixtures for the media devices, made at run time: MIDI files with a chosen tempo map,
// PCM wave files, and AVI clips encoded with the decoding library's own encoders.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gfx/color.h"

namespace testhelpers {

using Bytes = std::vector<std::uint8_t>;

struct MidiTune {
  int division = 480;  // ticks a quarter note
  // (tick, microseconds a quarter note) in the tempo track.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;
  std::uint32_t lengthTicks = 480;  // one note from 0 to here
};

// A format-1 file: a tempo track and a track with one note lasting lengthTicks.
Bytes MidiFile(const MidiTune& tune);

// A RIFF/WAVE file of the format (an 18-byte format chunk) and the data.
struct WaveFormat {
  std::uint16_t tag = 1;  // 1 PCM, 0x50 MPEG audio
  int channels = 1;
  std::uint32_t sampleRate = 8000;
  std::uint32_t bytesPerSecond = 16000;
  std::uint16_t blockAlign = 2;
  std::uint16_t bitsPerSample = 16;
};
Bytes WaveFile(const WaveFormat& format, const Bytes& data);

// 16-bit PCM with a quiet tone.
Bytes WavFile(int sampleRate, int channels, int frames);

struct AviClip {
  int width = 32, height = 24;
  int framesPerSecond = 10;
  // Each frame is one solid colour, taken in turn from this list.
  std::vector<gfx::Pixel> colors = {0xFF0000, 0x00FF00, 0x0000FF};
  int frames = 5;
  bool withSound = false;  // a PCM stream as long as the pictures
};

// Writes an AVI clip (MPEG-4 pictures) to the path; throws std::runtime_error on failure.
void WriteAvi(const std::string& path, const AviClip& clip);

// A wave file of MPEG audio (layer II, 44.1 kHz) in parts of the given channel counts, each
// framesEach frames of 1152 samples: the stream changes its layout between the parts.
Bytes MpegWav(const std::vector<int>& channelsOfParts, int framesEach);

}  // namespace testhelpers
