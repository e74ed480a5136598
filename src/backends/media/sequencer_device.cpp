// The MIDI sequencer: the synthesizer's player timed by the samples it renders, and the
// rendered samples sent to the sound output. The play ends at the file's own length: the
// synthesizer's player would add seconds of grace time.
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
  explicit SequencerDevice(const std::string& path) : SequencerDevice(path, ReadMidi(ReadClipFile(path), path)) {}
  SequencerDevice(const std::string& path, MidiClip clip)
      : bytes_(std::move(clip.playable)),
        lengthFrames_(clip.length * kSampleRate / 1000),
        synth_(SoundFontPath(path), path) {
    Rewind();
  }

  ~SequencerDevice() override { sound_.reset(); }

  void Play(std::function<void()> ended) override {
    sound_.reset();
    if (AtEnd()) {
      ended();
      return;
    }
    synth_.Play();
    sound_ = StartSound([this](float* out, std::size_t frames) { return Render(out, frames); },
                        [this, ended = std::move(ended)] {
                          atEnd_ = true;
                          ended();
                        });
  }

  bool AtEnd() const override { return atEnd_ || lengthFrames_ == 0; }

  void Rewind() override {
    sound_.reset();
    synth_.Load(bytes_);
    atEnd_ = false;
    renderedFrames_ = 0;
  }

  void SetDisplay(Panel*, const TRect&) override {}

private:
  // On the output's thread: the player advances by the samples the synthesizer renders.
  std::size_t Render(float* out, std::size_t frames) {
    const std::size_t count =
        std::size_t(std::min<std::int64_t>(std::int64_t(frames), lengthFrames_ - renderedFrames_));
    synth_.Render(out, count);
    renderedFrames_ += std::int64_t(count);
    return count;
  }

  std::vector<std::uint8_t> bytes_;
  const std::int64_t lengthFrames_;
  std::int64_t renderedFrames_ = 0;  // by the output's thread while playing
  MidiSynth synth_;
  std::atomic<bool> atEnd_ = false;
  std::unique_ptr<SoundOut> sound_;
};

}  // namespace

std::unique_ptr<MediaDevice> OpenSequencer(const std::string& path) {
  return std::make_unique<SequencerDevice>(path);
}

}  // namespace platform::media
