// The MIDI sequencer: the synthesizer's player timed by the samples it renders, and the
// rendered samples sent to the sound output. The play ends at the file's own length: the
// synthesizer's player would add seconds of grace time. The synthesizer and the sound output
// come from the run's keep and go back to it with the device.
#include <algorithm>
#include <atomic>
#include <utility>

#include "backends/media/av_decoders.h"
#include "backends/media/devices.h"
#include "backends/media/media_devices.h"
#include "backends/media/midi_file.h"
#include "backends/media/midi_synth.h"
#include "backends/media/sound_out.h"
#include "base/exceptions.h"

namespace platform::media {
namespace {

class SequencerDevice : public MediaDevice {
public:
  SequencerDevice(const std::string& path, std::shared_ptr<SoundKeep> keep)
      : SequencerDevice(path, ReadMidi(ReadClipFile(path), path), std::move(keep)) {}
  SequencerDevice(const std::string& path, MidiClip clip, std::shared_ptr<SoundKeep> keep)
      : bytes_(std::move(clip.playable)),
        lengthFrames_(clip.length * kSampleRate / 1000),
        keep_(std::move(keep)),
        synth_(keep_->TakeSynth(SoundFontPath(path), path)) {
    Rewind();
  }

  ~SequencerDevice() override {
    sound_.reset();
    keep_->Keep(std::move(synth_));
  }

  void Play(std::function<void()> ended) override {
    sound_.reset();
    if (AtEnd()) {
      ended();
      return;
    }
    synth_->Play();
    sound_ = std::make_unique<SoundOut>(
        keep_, [this](float* out, std::size_t frames) { return Render(out, frames); },
        [this, ended = std::move(ended)] {
          atEnd_ = true;
          ended();
        });
  }

  bool AtEnd() const override { return atEnd_ || lengthFrames_ == 0; }

  void Rewind() override {
    sound_.reset();
    synth_->Load(bytes_);
    atEnd_ = false;
    renderedFrames_ = 0;
  }

  void SetDisplay(Panel*, const TRect&) override {}

private:
  // On the output's thread: the player advances by the samples the synthesizer renders.
  std::size_t Render(float* out, std::size_t frames) {
    const std::size_t count =
        std::size_t(std::min<std::int64_t>(std::int64_t(frames), lengthFrames_ - renderedFrames_));
    synth_->Render(out, count);
    renderedFrames_ += std::int64_t(count);
    return count;
  }

  std::vector<std::uint8_t> bytes_;
  const std::int64_t lengthFrames_;
  std::int64_t renderedFrames_ = 0;  // by the output's thread while playing
  std::shared_ptr<SoundKeep> keep_;
  std::unique_ptr<MidiSynth> synth_;
  std::atomic<bool> atEnd_ = false;
  std::unique_ptr<SoundOut> sound_;
};

}  // namespace

std::unique_ptr<MediaDevice> OpenSequencer(const std::string& path, std::shared_ptr<SoundKeep> keep) {
  return std::make_unique<SequencerDevice>(path, std::move(keep));
}

}  // namespace platform::media
