// The media player's own rules, over a scripted device on real threads (notification hand-over,
// players destroyed with a notification on its way) and over the simulated devices on the
// virtual clock (end times, auto-rewind).
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "backends/sim/sim_media.h"
#include "base/exceptions.h"
#include "components/mediaplayer.h"
#include "helpers/headless_app.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/plain_loop.h"
#include "helpers/temp_dirs.h"
#include "helpers/virtual_app.h"

namespace {

using platform::Millis;
using components::TMediaPlayer;
using platform::TMPDeviceTypes;

// The extension is what follows the last dot, so "x.y.WaV" is a wave file.
TEST(MediaPlayer, DeviceIsChosenByTheExtensionWithoutCase) {
  struct Case {
    const char* name;
    TMPDeviceTypes type;
  } cases[] = {{"/run/temp.mid", TMPDeviceTypes::dtSequencer},
               {"a.RMI", TMPDeviceTypes::dtSequencer},
               {"x.y.WaV", TMPDeviceTypes::dtWaveAudio},
               {"clip.avi", TMPDeviceTypes::dtAVIVideo}};
  for (const Case& c : cases) EXPECT_EQ(platform::DeviceTypeOf(c.name), c.type) << c.name;
  // An empty extension, none at all, a dot in a folder's name and a longer extension that merely
  // begins with a known one are all refused.
  for (const char* name : {"temp.mp3", "temp.", "temp", "dir.avi/temp", "temp.avi2"})
    EXPECT_THROW(platform::DeviceTypeOf(name), base::EMCIDeviceError) << name;
}

TEST(MediaPlayer, OpenFailsWithTheDeviceErrorForAnUnknownExtensionOrWithoutDevices) {
  testhelpers::VirtualApp app;
  TMediaPlayer player(nullptr);
  player.SetFileName("/run/temp.xyz");
  try {
    player.Open();
    FAIL();
  } catch (const base::EMCIDeviceError& e) {
    EXPECT_STREQ(
        e.what(),
        "Cannot open /run/temp.xyz: no media device plays files with the extension \"xyz\"");
  }
  // The extension is a known one this time, but no devices have been provided in this test, so
  // Open fails all the same and leaves the player closed. Play without an open device raises the
  // same kind of error.
  player.SetFileName("/run/temp.mid");
  EXPECT_THROW(player.Open(), base::EMCIDeviceError);
  EXPECT_FALSE(player.IsOpen());
  EXPECT_THROW(player.Play(), base::EMCIDeviceError);
}

// A device whose plays end when the test says, from a thread of its own.
class ScriptedDevice : public platform::MediaDevice {
public:
  // A std::thread destroyed while joinable terminates the program, so the worker is joined first.
  ~ScriptedDevice() override { Join(); }
  // Keeps the callback and returns; the play lasts until the test calls EndFromWorker. A later
  // Play replaces the callback kept here.
  void Play(std::function<void()> ended) override {
    ++plays;
    ended_ = std::move(ended);
  }
  bool AtEnd() const override { return atEnd; }
  void Rewind() override {
    ++rewinds;
    atEnd = false;
  }
  void SetDisplay(platform::Panel*, const platform::TRect&) override {}

  void EndFromWorker() {
    // Assigning to a thread that is still joinable would terminate the program, so an earlier
    // worker has to be finished first.
    Join();
    // Set before the thread starts, so the worker and whatever it posts find the device already at
    // its end.
    atEnd = true;
    // The worker gets its own copy of the callback, so a Play on the main thread can replace
    // ended_ without a race.
    worker_ = std::thread([ended = ended_] { ended(); });
  }
  void Join() {
    if (worker_.joinable()) worker_.join();
  }

  int plays = 0, rewinds = 0;
  bool atEnd = false;

private:
  std::function<void()> ended_;
  std::thread worker_;
};

class ScriptedDevices : public platform::MediaDevices {
public:
  std::unique_ptr<platform::MediaDevice> Open(TMPDeviceTypes, const std::string&) override {
    auto device = std::make_unique<ScriptedDevice>();
    // Borrowed: the caller receives the ownership, so the pointer is good only as long as that
    // device lives.
    last = device.get();
    return device;
  }
  ScriptedDevice* last = nullptr;
};

struct RealTimeFixture {
  // The application takes ownership of the loop in the next member; the reference is kept so that
  // tests can run it. The order of the members matters: loop before app, and devices before the
  // scope that refers to them.
  platform::PlainLoop& loop = *new platform::PlainLoop;
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(&loop)};
  ScriptedDevices devices;
  platform::MediaDevicesScope scope{devices};
};

TEST(MediaPlayer, NotificationArrivesOnTheMainThreadOncePerPlay) {
  RealTimeFixture f;
  TMediaPlayer player(nullptr);
  player.SetFileName("clip.wav");
  std::vector<std::thread::id> notified;
  player.SetOnNotify([&](base::TObject* sender) {
    EXPECT_EQ(sender, &player);
    notified.push_back(std::this_thread::get_id());
  });
  player.Open();
  player.Play();
  f.devices.last->EndFromWorker();
  // The callback runs on the worker, but the handler has to wait until this thread runs the loop.
  // The 5000 ms are only a limit for a failing run.
  ASSERT_TRUE(f.loop.RunUntil([&] { return !notified.empty(); }, 5000));
  // Runs on a little, so that a second notification for the same play would be caught.
  f.loop.RunFor(20);
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0], std::this_thread::get_id());
}

TEST(MediaPlayer, NotificationNeverReachesADestroyedPlayer) {
  RealTimeFixture f;
  int notified = 0;
  {
    TMediaPlayer player(nullptr);
    player.SetFileName("clip.avi");
    player.SetOnNotify([&](base::TObject*) { ++notified; });
    player.Open();
    player.Play();
    f.devices.last->EndFromWorker();
    // Joining makes sure the callback has run to its end before the player goes out of scope; the
    // loop has not run yet, so the handler cannot have been called.
    f.devices.last->Join();  // the end is posted, not yet delivered
  }
  // The posted end is handled now, with the player gone, and must find nobody to notify.
  f.loop.RunFor(20);
  EXPECT_EQ(notified, 0);
}

TEST(MediaPlayer, PlayerMayBeDestroyedInsideItsOwnNotification) {
  RealTimeFixture f;
  // Made with new because the handler deletes it; no delete may follow later in the test.
  auto* player = new TMediaPlayer(nullptr);
  bool destroyed = false;
  player->SetFileName("temp.mid");
  player->SetOnNotify([&](base::TObject* sender) {
    delete static_cast<TMediaPlayer*>(sender);
    // Uses a capture after the player is gone, so the player must keep the running handler alive
    // beyond its own life and touch none of its members afterwards.
    destroyed = true;
  });
  player->Open();
  player->Play();
  f.devices.last->EndFromWorker();
  f.devices.last->Join();
  ASSERT_TRUE(f.loop.RunUntil([&] { return destroyed; }, 5000));
}

TEST(MediaPlayer, PlayAtTheEndRewindsFirstOnlyWithAutoRewind) {
  RealTimeFixture f;
  TMediaPlayer player(nullptr);
  player.SetFileName("clip.avi");
  player.Open();
  ScriptedDevice& device = *f.devices.last;
  device.atEnd = true;
  player.Play();
  EXPECT_EQ(device.rewinds, 1);
  player.SetAutoRewind(false);
  // The rewind in the first Play cleared the flag, so it is set again; without auto-rewind the
  // count has to stay at 1 although the device is at its end.
  device.atEnd = true;
  player.Play();
  EXPECT_EQ(device.rewinds, 1);
  EXPECT_EQ(device.plays, 2);
}

TEST(MediaPlayer, APlayThatReplacesARunningOneNotifiesForTheEarlierOnce) {
  RealTimeFixture f;
  TMediaPlayer player(nullptr);
  int notified = 0;
  player.SetOnNotify([&](base::TObject*) { ++notified; });
  player.SetFileName("clip.wav");
  player.Open();
  player.Play();
  // The device never reports an end for the first play. The one notification counted below comes
  // from the player itself, when the second play takes over.
  player.Play();
  f.loop.RunFor(20);
  EXPECT_EQ(notified, 1);
  f.devices.last->EndFromWorker();
  // The running play still notifies for itself when it ends, which brings the count to two.
  ASSERT_TRUE(f.loop.RunUntil([&] { return notified == 2; }, 5000));
}

// The simulated devices on the virtual clock.
struct SimFixture {
  // The folders come first and so are removed last, after the application and the devices that may
  // still use files in them.
  testhelpers::TempDirs dirs;
  testhelpers::VirtualApp app;
  platform::sim::SimMediaDevices devices;
  platform::MediaDevicesScope scope{devices};

  // Writes the clip into the private folder and returns its full path, ready for SetFileName.
  std::string Write(const std::string& name, const testhelpers::Bytes& bytes) {
    testhelpers::WriteFileBytes(dirs.Path(name), bytes);
    return dirs.Path(name);
  }
};

TEST(SimMediaPlayer, PlaysNotifyAtTheClipsLengthAndReplayFromTheStart) {
  SimFixture f;
  TMediaPlayer player(nullptr);
  std::vector<Millis> ends;
  player.SetOnNotify([&](base::TObject*) { ends.push_back(f.app.Now()); });
  // 960 ticks at 480 a quarter and 120 beats a minute: one second.
  player.SetFileName(f.Write(
      "song.MID", testhelpers::MidiFile({.division = 480, .tempos = {}, .lengthTicks = 960})));
  player.Open();
  f.app.AdvanceTo(300);
  player.Play();
  f.app.AdvanceTo(5000);
  player.Play();  // at the end: auto-rewind
  f.app.AdvanceTo(10000);
  // Started at 300, the one-second clip ends at 1300. By 5000 it stands at its end, is rewound and
  // plays its full length again, to 6000.
  EXPECT_EQ(ends, (std::vector<Millis>{1300, 6000}));
}

TEST(SimMediaPlayer, WithoutAutoRewindAPlayAtTheEndEndsAtOnce) {
  SimFixture f;
  TMediaPlayer player(nullptr);
  std::vector<Millis> ends;
  player.SetOnNotify([&](base::TObject*) { ends.push_back(f.app.Now()); });
  player.SetAutoRewind(false);
  player.SetFileName(f.Write("t.mid", testhelpers::MidiFile({})));  // plays 500 ms
  player.Open();
  player.Play();
  f.app.AdvanceTo(1000);
  player.Play();
  f.app.AdvanceTo(2000);
  // The first play runs from 0 to 500. The second starts at 1000 with nothing left to play, so its
  // end is reported at 1000 too, not left out.
  EXPECT_EQ(ends, (std::vector<Millis>{500, 1000}));
}

}  // namespace
