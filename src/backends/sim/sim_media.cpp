/*
 * Opens a clip by measuring the real file, then plays it against the application's loop. Play arms
 * one pacer for the end and, for video, another that steps through decoded frames; both count from
 * playStart_ and playFrom_, so a resumed clip keeps picture and end in step. The application must
 * be installed before a device is opened, since the clip takes its loop from App().
 */
#include "backends/sim/sim_media.h"

#include <algorithm>
#include <optional>

#include "backends/media/av_decoders.h"
#include "backends/media/midi_file.h"
#include "backends/media/video_picture.h"
#include "platform/application.h"

namespace platform::sim {
namespace {

// A clip of a known length on the loop's clock; its position moves only while it plays.
class SimClip : public MediaDevice {
public:
  SimClip(Millis length, std::unique_ptr<media::VideoDecoder> video)
      : loop_(App().Loop()), length_(length), video_(std::move(video)) {}

  void Play(std::function<void()> ended) override {
    Stop();
    // A clip already at its end calls back before Play returns and arms nothing.
    if (AtEnd()) {
      ended();
      return;
    }
    playStart_ = loop_.Now();
    playFrom_ = position_;
    ended_ = std::move(ended);
    endPacer_ = loop_.CreatePacer(PacerKind::Message, 0, [this] { End(); });
    // Resuming at 400 of a 1000 ms clip when the clock reads 5000 puts the end at 5600.
    endPacer_->Arm(playStart_ + (length_ - position_));
    if (video_) ScheduleFrame();
  }

  bool AtEnd() const override { return Position() >= length_; }

  void Rewind() override {
    Stop();
    position_ = 0;
    if (video_) video_->Rewind();
    frameTime_.reset();
  }

  void SetDisplay(Panel* panel, const TRect& destination) override {
    CheckVideoDestination(destination);
    panel_ = panel;
    destination_ = destination;
  }

private:
  Millis Position() const {
    // The end pacer's existence marks the clip as playing; otherwise the stored position holds.
    return endPacer_ ? std::min(length_, playFrom_ + (loop_.Now() - playStart_)) : position_;
  }

  void Stop() {
    // Must precede the resets: without the end pacer, Position() would return the old stored
    // value.
    position_ = Position();
    endPacer_.reset();
    framePacer_.reset();
  }

  void End() {
    Stop();
    position_ = length_;
    // Moved to a local first, because the callback may start Play again, which assigns ended_.
    std::function<void()> ended = std::move(ended_);
    ended();
  }

  // The next frame not yet shown is due at its time after the play's start position; one
  // that is already due shows at once.
  void ScheduleFrame() {
    Millis time = 0;
    // A frame decoded before a stop is kept, so resuming shows it instead of skipping to the next.
    if (!frameTime_) {
      if (!video_->Next(time)) return;
      frameTime_ = time;
    }
    if (!framePacer_)
      framePacer_ = loop_.CreatePacer(PacerKind::Message, 0, [this] { ShowFrame(); });
    // A frame timed 480, with play resumed from 400 at clock 5000, is due at 5080.
    framePacer_->Arm(playStart_ + (*frameTime_ - playFrom_));
  }

  void ShowFrame() {
    if (panel_) panel_->Present(media::VideoPicture(*video_, destination_));
    frameTime_.reset();
    ScheduleFrame();
  }

  MainLoop& loop_;
  const Millis length_;
  std::unique_ptr<media::VideoDecoder> video_;
  Millis position_ = 0;
  Millis playStart_ = 0, playFrom_ = 0;
  std::function<void()> ended_;
  std::unique_ptr<Pacer> endPacer_;
  std::unique_ptr<Pacer> framePacer_;
  std::optional<Millis> frameTime_;  // the decoded frame waiting for its time
  Panel* panel_ = nullptr;
  TRect destination_;
};

}  // namespace

std::unique_ptr<MediaDevice> SimMediaDevices::Open(TMPDeviceTypes type, const std::string& path) {
  switch (type) {
    case TMPDeviceTypes::dtSequencer:
      return std::make_unique<SimClip>(media::MidiLength(media::ReadClipFile(path), path), nullptr);
    case TMPDeviceTypes::dtWaveAudio:
      return std::make_unique<SimClip>(media::AudioDecoder(path, media::Container::Wave).Length(),
                                       nullptr);
    case TMPDeviceTypes::dtAVIVideo:
      break;
  }
  auto video = std::make_unique<media::VideoDecoder>(path);
  // A video lasts at least one frame's duration, and longer sound extends it further.
  Millis length = std::max(video->Length(), video->FrameDuration());
  if (media::AudioDecoder::HasAudio(path))
    length = std::max(length, media::AudioDecoder(path, media::Container::Avi).Length());
  return std::make_unique<SimClip>(length, std::move(video));
}

}  // namespace platform::sim
