// The MIDI file reader with the synthesizer playing: what the reader accepts is played from its
// start by the synthesizer with the SoundFont, for its length up to two seconds of samples.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/exceptions.h"
#include "backends/media/av_decoders.h"
#include "backends/media/media_devices.h"
#include "backends/media/midi_file.h"
#include "backends/media/midi_synth.h"

namespace {

constexpr std::int64_t kMaxFrames = 2 * platform::media::kSampleRate;
constexpr std::size_t kChunk = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Loading the SoundFont takes far longer than a file: one synthesizer serves every input.
  static platform::media::MidiSynth synth(platform::media::SoundFontPath("fuzz.mid"), "fuzz.mid");
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::int64_t frames = 0;
  try {
    platform::media::MidiClip clip = platform::media::ReadMidi(bytes, "fuzz.mid");
    frames = clip.length * platform::media::kSampleRate / 1000;
    synth.Load(clip.playable);
  } catch (const base::EMCIDeviceError&) {
    return 0;
  }
  synth.Play();
  std::vector<float> out(kChunk * platform::media::kChannels);
  for (std::int64_t done = 0; done < std::min(frames, kMaxFrames); done += kChunk) synth.Render(out.data(), kChunk);
  return 0;
}
