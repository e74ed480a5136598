#pragma once
// Sound output: pulls samples (interleaved stereo float at kSampleRate) from a source on a
// thread of its own and plays them on the sound device. When no device can be opened the same
// pulling goes on at real speed without sound, so a clip still takes its own time to end. An
// output stays open between sources, silent, so the tracks of a playlist share one.
#include <cstddef>
#include <functional>
#include <memory>

namespace platform::media {

// Fills up to `frames` frames; returns how many it gave, fewer meaning the source has ended.
using SampleSource = std::function<std::size_t(float* out, std::size_t frames)>;

class SoundStream {
public:
  virtual ~SoundStream() = default;  // closes the output
  // Starts pulling at once. `ended` is called once, on the output's thread, after the source
  // has ended and what it gave has been played.
  virtual void Attach(SampleSource source, std::function<void()> ended) = 0;
  // Stops pulling: no call of the source or of `ended` after it. The output stays open, silent.
  virtual void Rest() = 0;
};

// The sound device, or the silent output when none can be opened.
std::unique_ptr<SoundStream> OpenSoundStream();

}  // namespace platform::media
