#include "backends/media/sound_out.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/media/av_decoders.h"

namespace platform::media {
namespace {

constexpr int kChunkFrames = 1024;

// Pulls one chunk; the part the source did not fill is silence. True once the source has ended.
bool PullChunk(const SampleSource& source, float* out, std::size_t frames) {
  const std::size_t got = source(out, frames);
  std::fill(out + got * kChannels, out + frames * kChannels, 0.0f);
  return got < frames;
}

class SdlSoundOut : public SoundOut {
public:
  SdlSoundOut(SampleSource source, std::function<void()> ended)
      : source_(std::move(source)), ended_(std::move(ended)) {}

  bool Start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kChunkFrames;
    want.callback = Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  ~SdlSoundOut() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

private:
  // The chunk after the one in which the source ended has gone to the device: by then the
  // source's last samples are playing.
  static void Callback(void* self, Uint8* stream, int length) {
    auto& out = *static_cast<SdlSoundOut*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const std::size_t frames = std::size_t(length) / (sizeof(float) * kChannels);
    if (out.sourceEnded_) {
      std::fill(samples, samples + frames * kChannels, 0.0f);
      if (!out.endReported_) {
        out.endReported_ = true;
        out.ended_();
      }
      return;
    }
    out.sourceEnded_ = PullChunk(out.source_, samples, frames);
  }

  SampleSource source_;
  std::function<void()> ended_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  bool sourceEnded_ = false;  // both only touched by the device's callback
  bool endReported_ = false;
};

// No sound device: the source is pulled chunk by chunk at the pace the samples would play.
class SilentSoundOut : public SoundOut {
public:
  SilentSoundOut(SampleSource source, std::function<void()> ended)
      : thread_(
            [this, source = std::move(source), ended = std::move(ended)] { Run(source, ended); }) {}

  ~SilentSoundOut() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

private:
  void Run(const SampleSource& source, const std::function<void()>& ended) {
    using Clock = std::chrono::steady_clock;
    std::vector<float> chunk(std::size_t(kChunkFrames) * kChannels);
    const auto chunkTime =
        std::chrono::microseconds(std::int64_t(kChunkFrames) * 1000000 / kSampleRate);
    auto due = Clock::now();
    for (bool sourceEnded = false; !sourceEnded;) {
      sourceEnded = PullChunk(source, chunk.data(), kChunkFrames);
      due += chunkTime;
      std::unique_lock lock(mutex_);
      if (wake_.wait_until(lock, due, [this] { return stop_; })) return;
    }
    ended();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace

std::unique_ptr<SoundOut> StartSound(SampleSource source, std::function<void()> ended) {
  auto device = std::make_unique<SdlSoundOut>(source, ended);
  if (device->Start()) return device;
  device.reset();
  return std::make_unique<SilentSoundOut>(std::move(source), std::move(ended));
}

}  // namespace platform::media
