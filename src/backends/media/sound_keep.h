#pragma once
// What the devices of a run keep open from one play to the next, so a playlist opens them once
// rather than once a track: the synthesizer with its SoundFont loaded and a sound output. Each
// is lent to one device at a time and kept, resting, when given back. Shared by the run's
// devices, it closes what it keeps when the last of them has gone. Used on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "backends/media/midi_synth.h"
#include "backends/media/sound_out.h"

namespace platform::media {

class SoundKeep {
public:
  // The kept synthesizer when it has loaded this SoundFont, else a new one (raising
  // EMCIDeviceError about the file as MidiSynth does).
  std::unique_ptr<MidiSynth> TakeSynth(const std::string& soundFont, const std::string& forFile);
  // The kept output, else a newly opened one.
  std::unique_ptr<SoundStream> TakeOutput();
  // Rests it and keeps it in place of the one kept before.
  void Keep(std::unique_ptr<MidiSynth> synth);
  void Keep(std::unique_ptr<SoundStream> output);
  void CloseIdle();

  // How many were opened so far.
  int SynthesizersOpened() const { return synthsOpened_; }
  int OutputsOpened() const { return outputsOpened_; }

private:
  std::unique_ptr<MidiSynth> synth_;
  std::unique_ptr<SoundStream> output_;
  int synthsOpened_ = 0, outputsOpened_ = 0;
};

// A source playing on an output of the keep, from construction on; when it goes, the output
// stops pulling and goes back to the keep.
class SoundOut {
public:
  SoundOut(std::shared_ptr<SoundKeep> keep, SampleSource source, std::function<void()> ended);
  ~SoundOut();
  SoundOut(const SoundOut&) = delete;
  SoundOut& operator=(const SoundOut&) = delete;

private:
  std::shared_ptr<SoundKeep> keep_;
  std::unique_ptr<SoundStream> output_;
};

}  // namespace platform::media
