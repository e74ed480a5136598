/*
 * Assembles small MIDI and wave files byte by byte in memory. Numbers in MIDI chunks go out high
 * byte first and those in RIFF chunks low byte first, hence the two integer writers. Both formats
 * state a chunk's length ahead of its content, so track events and sample data are collected in
 * full before their header is written.
 */
#include "helpers/media_writer.h"

#include <cmath>
#include <numbers>

namespace testhelpers {
namespace {

void Big(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t(value >> (8 * i)));
}

void Little(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// MIDI's variable-length number: groups of 7 bits, highest first, with the top bit set on all but
// the last. 480 is 3 * 128 + 96 and becomes 0x83 0x60; 0 still yields one byte.
void Quantity(Bytes& out, std::uint32_t value) {
  Bytes groups{std::uint8_t(value & 0x7F)};
  while (value >>= 7) groups.insert(groups.begin(), std::uint8_t(0x80 | (value & 0x7F)));
  out.insert(out.end(), groups.begin(), groups.end());
}

void Track(Bytes& file, const Bytes& events) {
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  Big(file, std::uint32_t(events.size()), 4);
  file.insert(file.end(), events.begin(), events.end());
}

}  // namespace

Bytes MidiFile(const MidiTune& tune) {
  Bytes file{'M', 'T', 'h', 'd'};
  Big(file, 6, 4);
  Big(file, 1, 2);
  Big(file, 2, 2);
  Big(file, std::uint32_t(tune.division), 2);

  Bytes tempo;
  std::uint32_t tick = 0;
  for (const auto& [at, microseconds] : tune.tempos) {
    // Events store the distance from the previous one, so ticks 0, 480, 960 are written as 0, 480,
    // 480. The list must be in ascending tick order, since the unsigned difference would wrap
    // otherwise.
    Quantity(tempo, at - tick);
    tempo.insert(tempo.end(), {0xFF, 0x51, 0x03});
    Big(tempo, microseconds, 3);
    tick = at;
  }
  Quantity(tempo, 0);
  tempo.insert(tempo.end(), {0xFF, 0x2F, 0x00});
  Track(file, tempo);

  Bytes notes;
  Quantity(notes, 0);
  notes.insert(notes.end(), {0xC0, 0x00});  // piano
  Quantity(notes, 0);
  notes.insert(notes.end(), {0x90, 60, 90});
  Quantity(notes, tune.lengthTicks);
  notes.insert(notes.end(), {60, 0});  // running status: the note off as a note on at velocity 0
  Quantity(notes, 0);
  notes.insert(notes.end(), {0xFF, 0x2F, 0x00});
  Track(file, notes);
  return file;
}

Bytes WaveFile(const WaveFormat& format, const Bytes& data) {
  Bytes file{'R', 'I', 'F', 'F'};
  // The RIFF size counts what follows this field: the WAVE tag, the format chunk's header and 18
  // bytes, the data chunk's header and the data. With no data it is 38.
  Little(file, std::uint32_t(4 + 8 + 18 + 8 + data.size()), 4);
  file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Little(file, 18, 4);
  Little(file, format.tag, 2);
  Little(file, std::uint32_t(format.channels), 2);
  Little(file, format.sampleRate, 4);
  Little(file, format.bytesPerSecond, 4);
  Little(file, format.blockAlign, 2);
  Little(file, format.bitsPerSample, 2);
  Little(file, 0, 2);  // no format extension
  file.insert(file.end(), {'d', 'a', 't', 'a'});
  Little(file, std::uint32_t(data.size()), 4);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

Bytes WavFile(int sampleRate, int channels, int frames) {
  Bytes data;
  // Each channel gets the same 440 Hz sample, so a frame takes channels * 2 bytes. Stereo at 8000
  // Hz has a block of 4 bytes and 32000 bytes a second.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      Little(data, std::uint16_t(std::int16_t(3000 * std::sin(2 * std::numbers::pi * 440 * i / sampleRate))), 2);
  return WaveFile({.tag = 1,
                   .channels = channels,
                   .sampleRate = std::uint32_t(sampleRate),
                   .bytesPerSecond = std::uint32_t(sampleRate) * std::uint32_t(channels) * 2,
                   .blockAlign = std::uint16_t(channels * 2),
                   .bitsPerSample = 16},
                  data);
}

}  // namespace testhelpers
