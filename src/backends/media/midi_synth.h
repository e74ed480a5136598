#pragma once
// The software synthesizer with a General MIDI SoundFont and a player on one MIDI file's bytes.
// Samples come only when they are asked for, so the file plays at the pace of whoever renders.
// One synthesizer plays file after file: the SoundFont is loaded once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

class MidiSynth {
public:
  // Raises EMCIDeviceError about the named file when the synthesizer cannot be started or the
  // SoundFont cannot be loaded.
  MidiSynth(const std::string& soundFont, const std::string& forFile);
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // Silences every voice and starts a new player on the bytes, which must outlive it; the
  // player's first render starts from the file's beginning.
  void Load(const std::vector<std::uint8_t>& bytes);
  void Play();
  // Drops the player and silences every voice, ready for the next Load.
  void Rest();
  const std::string& SoundFont() const { return soundFont_; }
  // Interleaved stereo samples.
  void Render(float* out, std::size_t frames);

private:
  struct Parts;
  std::string soundFont_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform::media
