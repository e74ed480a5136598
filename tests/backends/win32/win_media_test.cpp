// The MCI devices under Wine, which has no MIDI device and no sound card here: what MCI refuses
// must reach the media player as MCI's own words, leaving no device, window or half-open player
// behind; what it opens must play and close without a trace.
#include <gtest/gtest.h>

#include "backends/win32/win32.h"
#include <mmsystem.h>

#include <fstream>
#include <functional>
#include <string>

#include "backends/win32/win_loop.h"
#include "backends/win32/win_media.h"
#include "base/exceptions.h"
#include "components/mediaplayer.h"
#include "helpers/headless_app.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"

namespace {

using testhelpers::Bytes;

std::string Written(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// MCI's own answer to opening the file on the device, asked through its string commands: the
// error's text, or nothing when the device opens it.
std::string MciRefusal(const std::wstring& device, const std::string& path) {
  const std::wstring open =
      L"open \"" + platform::win32::Widen(path) + L"\" type " + device + L" alias probe wait";
  const MCIERROR error = mciSendStringW(open.c_str(), nullptr, 0, nullptr);
  if (!error) {
    mciSendStringW(L"close probe wait", nullptr, 0, nullptr);
    return {};
  }
  wchar_t text[MAXERRORLENGTH] = {};
  mciGetErrorStringW(error, text, MAXERRORLENGTH);
  return platform::win32::Narrow(text);
}

std::string OpenDevices() {
  wchar_t count[32] = {};
  mciSendStringW(L"sysinfo all quantity open wait", count, 32, nullptr);
  return platform::win32::Narrow(count);
}

bool NotifyWindowLeft() {
  return FindWindowExW(HWND_MESSAGE, nullptr, L"SaverEngineMci", nullptr) != nullptr;
}

void ExpectClosedCleanly() {
  EXPECT_EQ(OpenDevices(), "0");
  EXPECT_FALSE(NotifyWindowLeft());
}

struct MciPlayer : ::testing::Test {
  testhelpers::TempDirs dirs;
  platform::win32::WinLoop& loop = *new platform::win32::WinLoop;
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(&loop)};
  platform::win32::MciMediaDevices devices;
  platform::MediaDevicesScope scope{devices};
  components::TMediaPlayer player{nullptr};
  int ends = 0;

  void SetUp() override {
    player.SetOnNotify([this](base::TObject*) { ++ends; });
  }

  // Runs the thread's messages until the condition holds or the time is up; whether it held.
  bool RunFor(platform::Millis limit, const std::function<bool()>& condition) {
    bool late = false;
    const UINT_PTR timer = loop.StartTimer(limit, [&] { late = true; });
    loop.RunUntil([&] { return late || condition(); });
    loop.StopTimer(timer);
    return condition();
  }

  // The message of the player's refused Open, or "opened".
  std::string OpenMessage(const std::string& path) {
    player.SetFileName(path);
    try {
      player.Open();
    } catch (const base::EMCIDeviceError& e) {
      return e.what();
    }
    return "opened";
  }
};

struct Clip {
  const char* name;
  const wchar_t* device;
  Bytes bytes;  // none: the file does not exist
};

TEST_F(MciPlayer, ARefusedOpenGivesMcisTextAndLeavesNothingOpen) {
  const Clip cases[] = {
      {"missing.mid", L"sequencer", {}},
      {"missing.wav", L"waveaudio", {}},
      {"damaged.mid", L"sequencer", testhelpers::BytesOf("MThd but not a tune")},
      {"damaged.wav", L"waveaudio", testhelpers::BytesOf("RIFF but not a wave")},
  };
  for (const Clip& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dirs.Path(c.name);
    if (!c.bytes.empty()) Written(path, c.bytes);
    const std::string why = MciRefusal(c.device, path);
    ASSERT_FALSE(why.empty()) << "Wine's MCI opened it";
    EXPECT_EQ(OpenMessage(path), "Cannot open " + path + ": " + why);
    EXPECT_FALSE(player.IsOpen());
    ExpectClosedCleanly();
    try {
      player.Play();
      ADD_FAILURE() << "a refused player played";
    } catch (const base::EMCIDeviceError& e) {
      EXPECT_STREQ(e.what(), ("Cannot play " + path + ": the media player is not open").c_str());
    }
  }
}

// Wine opens wave and MIDI files without a device to play them on. The wave "plays" to its end
// notification. The sequencer accepts the play but, with no MIDI port, never reaches the end: a
// close while it plays must stop it without a late notification.
TEST_F(MciPlayer, AnOpenedWavePlaysToItsEndAndClosesCleanly) {
  const std::string path =
      Written(dirs.Path("tone.wav"), testhelpers::WavFile(22050, 1, 2205));
  ASSERT_EQ(OpenMessage(path), "opened");
  EXPECT_EQ(OpenDevices(), "1");
  EXPECT_TRUE(NotifyWindowLeft());
  player.Play();
  EXPECT_TRUE(RunFor(5000, [&] { return ends > 0; }));
  player.Close();
  EXPECT_FALSE(RunFor(200, [&] { return ends > 1; }));
  ExpectClosedCleanly();
}

TEST_F(MciPlayer, AClosedPlayingTuneNeverNotifies) {
  const std::string path = Written(dirs.Path("tune.mid"), testhelpers::MidiFile({}));
  ASSERT_EQ(OpenMessage(path), "opened");
  player.Play();
  RunFor(200, [] { return false; });
  player.Close();
  EXPECT_FALSE(RunFor(300, [&] { return ends > 0; }));
  ExpectClosedCleanly();
}

TEST_F(MciPlayer, AnUnknownExtensionAsksNoDevice) {
  const std::string path = Written(dirs.Path("tune.ogg"), testhelpers::MidiFile({}));
  EXPECT_EQ(OpenMessage(path),
            "Cannot open " + path + ": no media device plays files with the extension \"ogg\"");
  EXPECT_FALSE(player.IsOpen());
  EXPECT_FALSE(NotifyWindowLeft());
}

}  // namespace
