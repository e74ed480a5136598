// Wave audio and AVI video. The sound goes to the sound output; the pictures are decoded and
// scaled on a thread of the device and handed to the main thread at the clip's frame rate, so
// the panel is only ever touched there. A play ends when every part of the clip has ended.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "backends/media/av_decoders.h"
#include "backends/media/devices.h"
#include "backends/media/sound_out.h"
#include "backends/media/video_picture.h"
#include "platform/application.h"

namespace platform::media {
namespace {

using Clock = std::chrono::steady_clock;

// Where pictures go. The panel is read and changed on the main thread only; the destination is
// also read by the decoding thread.
struct DisplayTarget {
  std::mutex mutex;
  TRect destination;
  Panel* panel = nullptr;
};

// Shows the video's frames from its current position, each at its time after the start of the
// play, and calls `ended` once the last frame has had its time. Destruction stops it.
class VideoPlayback {
public:
  VideoPlayback(VideoDecoder& video, MainLoop& loop, std::shared_ptr<DisplayTarget> target,
                std::function<void()> ended)
      : video_(video),
        loop_(loop),
        target_(std::move(target)),
        thread_([this, ended = std::move(ended)] {
          if (Run()) ended();
        }) {}

  ~VideoPlayback() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

private:
  // False when stopped.
  bool Run() {
    const Clock::time_point start = Clock::now();
    std::optional<Millis> first;
    Clock::time_point endOfLast = start + std::chrono::milliseconds(video_.FrameDuration());
    for (Millis time = 0; video_.Next(time);) {
      if (!first) first = time;
      const Clock::time_point due = start + std::chrono::milliseconds(time - *first);
      auto picture = std::make_shared<gfx::TBitmap>(VideoPicture(video_, Destination()));
      if (!WaitUntil(due)) return false;
      loop_.Post([target = target_, picture] {
        if (target->panel) target->panel->Present(*picture);
      });
      endOfLast = due + std::chrono::milliseconds(video_.FrameDuration());
    }
    return WaitUntil(endOfLast);
  }

  TRect Destination() {
    std::lock_guard lock(target_->mutex);
    return target_->destination;
  }

  bool WaitUntil(Clock::time_point due) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_until(lock, due, [this] { return stop_; });
  }

  VideoDecoder& video_;
  MainLoop& loop_;
  std::shared_ptr<DisplayTarget> target_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

class AvClipDevice : public MediaDevice {
public:
  AvClipDevice(TMPDeviceTypes type, const std::string& path, std::shared_ptr<SoundKeep> keep)
      : loop_(App().Loop()), keep_(std::move(keep)) {
    if (type == TMPDeviceTypes::dtAVIVideo) {
      video_ = std::make_unique<VideoDecoder>(path);
      if (AudioDecoder::HasAudio(path))
        audio_ = std::make_unique<AudioDecoder>(path, Container::Avi);
    } else {
      audio_ = std::make_unique<AudioDecoder>(path, Container::Wave);
    }
  }

  ~AvClipDevice() override {
    Stop();
    target_->panel = nullptr;  // pictures still on their way are dropped
  }

  void Play(std::function<void()> ended) override {
    Stop();
    if (AtEnd()) {
      ended();
      return;
    }
    const bool playSound = audio_ && !audioDone_, playVideo = video_ && !videoDone_;
    auto parts = std::make_shared<std::atomic<int>>(int(playSound) + int(playVideo));
    auto partEnded = [parts, ended = std::move(ended)](std::atomic<bool>& done) {
      done = true;
      if (--*parts == 0) ended();
    };
    if (playSound)
      sound_ = std::make_unique<SoundOut>(
          keep_, [this](float* out, std::size_t frames) { return audio_->Read(out, frames); },
          [this, partEnded] { partEnded(audioDone_); });
    if (playVideo)
      videoPlayback_ = std::make_unique<VideoPlayback>(
          *video_, loop_, target_, [this, partEnded] { partEnded(videoDone_); });
  }

  bool AtEnd() const override { return (!audio_ || audioDone_) && (!video_ || videoDone_); }

  void Rewind() override {
    Stop();
    if (audio_) audio_->Rewind();
    if (video_) video_->Rewind();
    audioDone_ = videoDone_ = false;
  }

  void SetDisplay(Panel* panel, const TRect& destination) override {
    CheckVideoDestination(destination);
    std::lock_guard lock(target_->mutex);
    target_->panel = panel;
    target_->destination = destination;
  }

private:
  void Stop() {
    sound_.reset();
    videoPlayback_.reset();
  }

  MainLoop& loop_;
  std::shared_ptr<SoundKeep> keep_;
  std::unique_ptr<AudioDecoder> audio_;
  std::unique_ptr<VideoDecoder> video_;
  std::shared_ptr<DisplayTarget> target_ = std::make_shared<DisplayTarget>();
  std::atomic<bool> audioDone_ = false, videoDone_ = false;
  std::unique_ptr<SoundOut> sound_;
  std::unique_ptr<VideoPlayback> videoPlayback_;
};

}  // namespace

std::unique_ptr<MediaDevice> OpenAvClip(TMPDeviceTypes type, const std::string& path,
                                        std::shared_ptr<SoundKeep> keep) {
  return std::make_unique<AvClipDevice>(type, path, std::move(keep));
}

}  // namespace platform::media
