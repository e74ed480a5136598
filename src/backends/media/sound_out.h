#pragma once
// Sound output: pulls samples (interleaved stereo float at kSampleRate) from a source on a
// thread of its own and plays them on the sound device. When no device can be opened the same
// pulling goes on at real speed without sound, so a clip still takes its own time to end.
#include <cstddef>
#include <functional>
#include <memory>

namespace platform::media {

// Fills up to `frames` frames; returns how many it gave, fewer meaning the source has ended.
using SampleSource = std::function<std::size_t(float* out, std::size_t frames)>;

class SoundOut {
public:
  virtual ~SoundOut() = default;  // stops pulling; no call of the source or `ended` after it
};

// Starts pulling at once. `ended` is called once, on the output's thread, after the source has
// ended and what it gave has been played.
std::unique_ptr<SoundOut> StartSound(SampleSource source, std::function<void()> ended);

}  // namespace platform::media
