#include "components/mediaplayer.h"

#include "base/exceptions.h"
#include "platform/application.h"

namespace components {

TMediaPlayer::TMediaPlayer(base::TComponent* owner)
    : base::TComponent(owner) {}

TMediaPlayer::~TMediaPlayer() { Close(); }

void TMediaPlayer::SetDisplay(platform::Panel* panel) {
  if (device_) device_->SetDisplay(panel, displayRect_);
  display_ = panel;
}

void TMediaPlayer::SetDisplayRect(const gfx::TRect& rect) {
  if (device_) device_->SetDisplay(display_, rect);
  displayRect_ = rect;
}

void TMediaPlayer::Open() {
  Close();
  const platform::TMPDeviceTypes type = platform::DeviceTypeOf(fileName_);
  platform::MediaDevices* devices = platform::InstalledMediaDevices();
  if (!devices)
    throw base::EMCIDeviceError("Cannot open " + fileName_ + ": no media devices are available");
  std::unique_ptr<platform::MediaDevice> device = devices->Open(type, fileName_);
  device->SetDisplay(display_, displayRect_);
  device_ = std::move(device);
}

void TMediaPlayer::Close() {
  device_.reset();
  playing_ = false;
  ++playSerial_;  // an end already on its way belongs to a play of the closed device
}

void TMediaPlayer::Play() {
  if (!device_)
    throw base::EMCIDeviceError("Cannot play " + fileName_ + ": the media player is not open");
  if (playing_) PostNotify();
  if (autoRewind_ && device_->AtEnd()) device_->Rewind();
  playing_ = true;
  const std::uint64_t play = ++playSerial_;
  device_->Play([loop = &platform::App().Loop(), this, watch = life_.Watch(), play] {
    loop->Post([this, watch, play] {
      if (watch.Alive()) Ended(play);
    });
  });
}

void TMediaPlayer::Ended(std::uint64_t play) {
  if (play != playSerial_ || !playing_) return;
  playing_ = false;
  Notify();
}

void TMediaPlayer::PostNotify() {
  platform::App().Loop().Post([this, watch = life_.Watch()] {
    if (watch.Alive()) Notify();
  });
}

// The handler runs as event handlers do (an exception goes to the standard handler). It may
// destroy this player: it runs on a copy, and nothing of the player is used after it.
void TMediaPlayer::Notify() {
  const base::TNotifyEvent handler = onNotify_;
  if (handler) platform::RunHandler([&handler, sender = this] { handler(sender); });
}

}  // namespace components
