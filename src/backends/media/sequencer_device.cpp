// The MIDI sequencer: the software synthesizer with a General MIDI SoundFont, its file player
// timed by the samples it renders, and the rendered samples sent to the sound output. The play
// ends at the file's own length: the synthesizer's player would add seconds of grace time.
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "backends/media/av_decoders.h"
#include "backends/media/devices.h"
#include "backends/media/media_devices.h"
#include "backends/media/midi_file.h"
#include "backends/media/sound_out.h"
#include "backends/media/synth_threads.h"
#include "base/exceptions.h"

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

template <class T, void (*Delete)(T*)>
struct Deleter {
  void operator()(T* p) const { Delete(p); }
};
using Settings =
    std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, delete_fluid_player>>;

class SequencerDevice : public MediaDevice {
public:
  explicit SequencerDevice(const std::string& path)
      : bytes_(ReadClipFile(path)), lengthFrames_(MidiLength(bytes_, path) * kSampleRate / 1000) {
    const std::string soundFont = SoundFontPath(path);
    SilenceSynthesizerLog();
    KeepSynthesizerOnThisThread();
    settings_.reset(new_fluid_settings());
    if (settings_) {
      fluid_settings_setnum(settings_.get(), "synth.sample-rate", kSampleRate);
      fluid_settings_setint(settings_.get(), "synth.cpu-cores", 1);
      synth_.reset(new_fluid_synth(settings_.get()));
    }
    if (!synth_)
      throw base::EMCIDeviceError("Cannot open " + path + ": the synthesizer cannot be started");
    if (fluid_synth_sfload(synth_.get(), soundFont.c_str(), 1) == FLUID_FAILED)
      throw base::EMCIDeviceError("Cannot open " + path + ": the SoundFont " + soundFont +
                                  " cannot be loaded");
    NewPlayer();
  }

  ~SequencerDevice() override { sound_.reset(); }

  void Play(std::function<void()> ended) override {
    sound_.reset();
    if (AtEnd()) {
      ended();
      return;
    }
    fluid_player_play(player_.get());
    sound_ = StartSound([this](float* out, std::size_t frames) { return Render(out, frames); },
                        [this, ended = std::move(ended)] {
                          atEnd_ = true;
                          ended();
                        });
  }

  bool AtEnd() const override { return atEnd_ || lengthFrames_ == 0; }

  void Rewind() override {
    sound_.reset();
    fluid_synth_system_reset(synth_.get());
    NewPlayer();
  }

  void SetDisplay(Panel*, const TRect&) override {}

private:
  void NewPlayer() {
    player_.reset();
    player_.reset(new_fluid_player(synth_.get()));
    if (!player_ ||
        fluid_player_add_mem(player_.get(), bytes_.data(), bytes_.size()) == FLUID_FAILED)
      throw base::EMCIDeviceError(
          "Cannot open a MIDI file: the synthesizer's player cannot be started");
    atEnd_ = false;
    renderedFrames_ = 0;
  }

  // On the output's thread: the player advances by the samples the synthesizer renders.
  std::size_t Render(float* out, std::size_t frames) {
    KeepSynthesizerOnThisThread();
    const std::size_t count =
        std::size_t(std::min<std::int64_t>(std::int64_t(frames), lengthFrames_ - renderedFrames_));
    fluid_synth_write_float(synth_.get(), int(count), out, 0, kChannels, out, 1, kChannels);
    renderedFrames_ += std::int64_t(count);
    return count;
  }

  std::vector<std::uint8_t> bytes_;
  const std::int64_t lengthFrames_;
  std::int64_t renderedFrames_ = 0;  // by the output's thread while playing
  Settings settings_;
  Synth synth_;
  Player player_;
  std::atomic<bool> atEnd_ = false;
  std::unique_ptr<SoundOut> sound_;
};

}  // namespace

std::unique_ptr<MediaDevice> OpenSequencer(const std::string& path) {
  return std::make_unique<SequencerDevice>(path);
}

}  // namespace platform::media
