/*
 * Plays one clip at a time on a device from the installed MediaDevices, and turns the device's end
 * callback, which may come from any thread, into OnNotify on the main loop. Each Play takes a new
 * serial number; the callback posts that number to the loop, and Ended drops it unless it is still
 * the current one and the player is playing. Posted calls reach the player through a weak pointer
 * to self_, so one that arrives after its destruction does nothing. Open needs a MediaDevicesScope
 * in force, and Play needs an open device.
 */
#include "platform/mediaplayer.h"

#include <cctype>

#include "base/exceptions.h"
#include "platform/application.h"

namespace platform {
namespace {

MediaDevices* installed = nullptr;

std::string LowerExtension(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder: in "clips.d/intro" the dot is at 5 and the
  // slash at 7, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = fileName.substr(dot + 1);
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

MediaDevicesScope::MediaDevicesScope(MediaDevices& devices) : previous_(installed) {
  installed = &devices;
}
// Scopes must end in the reverse order of their creation, or this restores the wrong devices.
MediaDevicesScope::~MediaDevicesScope() { installed = previous_; }

TMPDeviceTypes DeviceTypeOf(const std::string& fileName) {
  const std::string extension = LowerExtension(fileName);
  if (extension == "mid" || extension == "rmi") return TMPDeviceTypes::dtSequencer;
  if (extension == "wav") return TMPDeviceTypes::dtWaveAudio;
  if (extension == "avi") return TMPDeviceTypes::dtAVIVideo;
  throw base::EMCIDeviceError("Cannot open " + fileName + ": no media device plays files " +
                              (extension.empty() ? std::string("without an extension")
                                                 : "with the extension \"" + extension + "\""));
}

TMediaPlayer::TMediaPlayer(base::TComponent* owner)
    : base::TComponent(owner), self_(std::make_shared<TMediaPlayer*>(this)) {}

TMediaPlayer::~TMediaPlayer() { Close(); }

void TMediaPlayer::SetDisplay(Panel* panel) {
  // The device goes first because it may raise for the rectangle; display_ then keeps its earlier
  // value.
  if (device_) device_->SetDisplay(panel, displayRect_);
  display_ = panel;
}

void TMediaPlayer::SetDisplayRect(const TRect& rect) {
  if (device_) device_->SetDisplay(display_, rect);
  displayRect_ = rect;
}

void TMediaPlayer::Open() {
  Close();
  const TMPDeviceTypes type = DeviceTypeOf(fileName_);
  if (!installed)
    throw base::EMCIDeviceError("Cannot open " + fileName_ + ": no media devices are available");
  std::unique_ptr<MediaDevice> device = installed->Open(type, fileName_);
  // If this raises, the local pointer closes the new device and the player stays closed.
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
  // The replaced play's own end can no longer get through once the serial moves on, so its
  // notification is posted here, to run after Play has returned to the loop.
  if (playing_) PostNotify();
  if (autoRewind_ && device_->AtEnd()) device_->Rewind();
  playing_ = true;
  const std::uint64_t play = ++playSerial_;
  device_->Play([loop = &App().Loop(), self = std::weak_ptr(self_), play] {
    loop->Post([self, play] {
      if (auto player = self.lock()) (*player)->Ended(play);
    });
  });
}

void TMediaPlayer::Ended(std::uint64_t play) {
  if (play != playSerial_ || !playing_) return;
  playing_ = false;
  Notify();
}

void TMediaPlayer::PostNotify() {
  App().Loop().Post([self = std::weak_ptr(self_)] {
    if (auto player = self.lock()) (*player)->Notify();
  });
}

// The handler runs as event handlers do (an exception goes to the standard handler). It may
// destroy this player: it runs on a copy, and nothing of the player is used after it.
void TMediaPlayer::Notify() {
  const base::TNotifyEvent handler = onNotify_;
  if (handler) RunHandler([&handler, sender = this] { handler(sender); });
}

}  // namespace platform
