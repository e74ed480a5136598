/*
 * Wraps FluidSynth so that one synthesizer, with its SoundFont loaded, serves a series of MIDI
 * files. The constructor builds settings, synthesizer and SoundFont in that order; Load then puts
 * a fresh player on the synthesizer, Play starts it and Render pulls samples, which is what moves
 * the player on. Play needs a player, so Load must come first, and again after Rest.
 */
#include "backends/media/midi_synth.h"

#include <fluidsynth.h>

#include <mutex>

#include "base/exceptions.h"
#include "backends/media/av_decoders.h"
#include "backends/media/synth_threads.h"

namespace platform::media {
namespace {

// The synthesizer reports to standard error by default; the program keeps no log.
void SilenceSynthesizerLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

// Makes FluidSynth's delete functions usable as stateless unique_ptr deleters.
template <class T, void (*Delete)(T*)>
struct Deleter {
  void operator()(T* p) const { Delete(p); }
};
using Settings = std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, delete_fluid_player>>;

}  // namespace

// The player goes before the synthesizer it plays on, the synthesizer before its settings.
struct MidiSynth::Parts {
  // Members are destroyed in reverse order, so this declaration order is what keeps the teardown
  // right.
  Settings settings;
  Synth synth;
  Player player;
};

MidiSynth::MidiSynth(const std::string& soundFont, const std::string& forFile)
    : soundFont_(soundFont), parts_(std::make_unique<Parts>()) {
  SilenceSynthesizerLog();
  KeepSynthesizerOnThisThread();
  parts_->settings.reset(new_fluid_settings());
  if (parts_->settings) {
    fluid_settings_setnum(parts_->settings.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setint(parts_->settings.get(), "synth.cpu-cores", 1);
    parts_->synth.reset(new_fluid_synth(parts_->settings.get()));
  }
  // Also reached when the settings could not be made, since the synthesizer is then still null.
  if (!parts_->synth)
    throw base::EMCIDeviceError("Cannot open " + forFile + ": the synthesizer cannot be started");
  if (fluid_synth_sfload(parts_->synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
    throw base::EMCIDeviceError("Cannot open " + forFile + ": the SoundFont " + soundFont + " cannot be loaded");
}

MidiSynth::~MidiSynth() = default;

void MidiSynth::Load(const std::vector<std::uint8_t>& bytes) {
  // The old player must go before a new one is made on the same synthesizer, or both could send it
  // events.
  Rest();
  parts_->player.reset(new_fluid_player(parts_->synth.get()));
  if (!parts_->player || fluid_player_add_mem(parts_->player.get(), bytes.data(), bytes.size()) == FLUID_FAILED)
    throw base::EMCIDeviceError("Cannot open a MIDI file: the synthesizer's player cannot be started");
}

void MidiSynth::Rest() {
  parts_->player.reset();
  // Without the reset, notes still sounding and the last file's controller settings would carry
  // over.
  fluid_synth_system_reset(parts_->synth.get());
}

void MidiSynth::Play() { fluid_player_play(parts_->player.get()); }

void MidiSynth::Render(float* out, std::size_t frames) {
  KeepSynthesizerOnThisThread();
  // Both channels write into one buffer, left from index 0 and right from index 1, each stepping
  // by kChannels: frame 3 lands at 6 and 7.
  fluid_synth_write_float(parts_->synth.get(), int(frames), out, 0, kChannels, out, 1, kChannels);
}

}  // namespace platform::media
