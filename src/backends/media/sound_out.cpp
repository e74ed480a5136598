#include "backends/media/sound_out.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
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

// The device's callback runs under the device's lock, which Attach and Rest take too. The
// device is paused while no source is attached.
class SdlSoundStream : public SoundStream {
public:
  bool Open() {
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
    return device_ != 0;
  }

  ~SdlSoundStream() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Attach(SampleSource source, std::function<void()> ended) override {
    SDL_LockAudioDevice(device_);
    source_ = std::move(source);
    ended_ = std::move(ended);
    sourceEnded_ = endReported_ = false;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
  }

  void Rest() override {
    SDL_LockAudioDevice(device_);
    source_ = nullptr;
    ended_ = nullptr;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 1);
  }

private:
  // The chunk after the one in which the source ended has gone to the device: by then the
  // source's last samples are playing.
  static void Callback(void* self, Uint8* stream, int length) {
    auto& out = *static_cast<SdlSoundStream*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const std::size_t frames = std::size_t(length) / (sizeof(float) * kChannels);
    if (!out.source_ || out.sourceEnded_) {
      std::fill(samples, samples + frames * kChannels, 0.0f);
      if (out.sourceEnded_ && !out.endReported_) {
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
  bool sourceEnded_ = false;
  bool endReported_ = false;
};

// No sound device: the source is pulled chunk by chunk at the pace the samples would play.
// Between sources the thread sleeps until the next one comes. The source and `ended` are
// called with the lock held, so Rest waits for a call under way.
class SilentSoundStream : public SoundStream {
public:
  SilentSoundStream() : thread_([this] { Run(); }) {}

  ~SilentSoundStream() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Attach(SampleSource source, std::function<void()> ended) override {
    {
      std::lock_guard lock(mutex_);
      source_ = std::move(source);
      ended_ = std::move(ended);
      ++play_;
    }
    wake_.notify_all();
  }

  void Rest() override {
    std::lock_guard lock(mutex_);
    source_ = nullptr;
    ended_ = nullptr;
  }

private:
  void Run() {
    std::vector<float> chunk(std::size_t(kChunkFrames) * kChannels);
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || source_; });
      if (stop_) return;
      Pull(lock, chunk.data());
    }
  }

  // Until the source ends (its end is then reported and the source let go), is replaced or
  // taken away, or the output closes.
  void Pull(std::unique_lock<std::mutex>& lock, float* chunk) {
    using Clock = std::chrono::steady_clock;
    const auto chunkTime =
        std::chrono::microseconds(std::int64_t(kChunkFrames) * 1000000 / kSampleRate);
    const std::uint64_t play = play_;
    auto due = Clock::now();
    for (bool sourceEnded = false; !sourceEnded;) {
      sourceEnded = PullChunk(source_, chunk, kChunkFrames);
      due += chunkTime;
      if (wake_.wait_until(lock, due, [&] { return stop_ || play_ != play || !source_; })) return;
    }
    ended_();
    source_ = nullptr;
    ended_ = nullptr;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  SampleSource source_;
  std::function<void()> ended_;
  std::uint64_t play_ = 0;  // counts the sources attached
  std::thread thread_;      // last: it starts once the rest is ready
};

}  // namespace

std::unique_ptr<SoundStream> OpenSoundStream() {
  auto device = std::make_unique<SdlSoundStream>();
  if (device->Open()) return device;
  device.reset();
  return std::make_unique<SilentSoundStream>();
}

}  // namespace platform::media
