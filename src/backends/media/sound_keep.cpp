/*
 * Lends out the kept synthesizer and sound output, opening new ones when needed. SoundOut borrows
 * an output for its lifetime and returns it when destroyed.
 */
#include "backends/media/sound_keep.h"

#include <utility>

namespace platform::media {

std::unique_ptr<MidiSynth> SoundKeep::TakeSynth(const std::string& soundFont, const std::string& forFile) {
  // Moving it out leaves synth_ null, so it cannot be lent twice.
  if (synth_ && synth_->SoundFont() == soundFont) return std::move(synth_);
  // Frees the synthesizer with the other SoundFont before loading, so both are not held at once.
  synth_.reset();
  auto synth = std::make_unique<MidiSynth>(soundFont, forFile);
  ++synthsOpened_;
  return synth;
}

std::unique_ptr<SoundStream> SoundKeep::TakeOutput() {
  if (output_) return std::move(output_);
  ++outputsOpened_;
  return OpenSoundStream();
}

void SoundKeep::Keep(std::unique_ptr<MidiSynth> synth) {
  synth->Rest();
  synth_ = std::move(synth);
}

void SoundKeep::Keep(std::unique_ptr<SoundStream> output) {
  output->Rest();
  output_ = std::move(output);
}

void SoundKeep::CloseIdle() {
  synth_.reset();
  output_.reset();
}

SoundOut::SoundOut(std::shared_ptr<SoundKeep> keep, SampleSource source, std::function<void()> ended)
    : keep_(std::move(keep)), output_(keep_->TakeOutput()) {
  output_->Attach(std::move(source), std::move(ended));
}

SoundOut::~SoundOut() { keep_->Keep(std::move(output_)); }

}  // namespace platform::media
