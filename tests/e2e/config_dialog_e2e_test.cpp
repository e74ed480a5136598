// The real program's configuration dialog (/c) on a virtual X display: closing its window stores
// nothing; Return presses OK, which stores the preferences that the saver then starts with; a
// damaged package's error comes first, in a message box, and the dialog still opens after it.
// Skipped where Xvfb is not installed. On the offscreen platform the same error goes to
// standard error instead.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/xvfb_display.h"
#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/files.h"

#include <X11/keysym.h>

namespace {

using testhelpers::BytesOf;
using testhelpers::WriteFileBytes;

constexpr int kTimeoutMs = 30000;

// The motion values of the test saver's two bouncing logos. The first one's interval lies below
// the dialog's speed range and the second one's horizontal step above its step range: bars that
// merely show such values must not change what OK stores.
struct LogoValues {
  int speed, stepH, stepV;
};
constexpr LogoValues kLogos[] = {{10, 2, 3}, {40, 12, 1}};

std::string Line(const std::string& key, const std::string& value) {
  return key + "=" + value + "\r\n";
}

std::string BackgroundSettings() {
  std::string text =
      Line("BgEnabled", "true") + Line("BgImgCount", "1") + Line("BgFileName0", "bg.jpg");
  const char* const keys[][2] = {
      {"BgImgSpeed0", "25"}, {"BgImgTrnTime0", "600000"}, {"BgTranstype0", "0"},
      {"BgPosX0", "0"},      {"BgPosY0", "0"},            {"BgBlockX0", "10"},
      {"BgBlockY0", "10"},   {"BgColorR0", "0"},          {"BgColorG0", "0"},
      {"BgColorB0", "0"},    {"UseFullScreen0", "false"}, {"BgTiled0", "false"},
      {"BgMoved0", "false"}, {"BgHV0", "false"}};
  for (const auto& key : keys) text += Line(key[0], key[1]);
  return text;
}

// One 16 x 16 picture per logo, unmasked, bouncing with the logo's values.
std::string LogoSettings() {
  std::string text =
      Line("ImageScr", "true") + Line("NumberOfLogos", std::to_string(std::size(kLogos)));
  for (std::size_t i = 0; i < std::size(kLogos); ++i) {
    const std::string logo = "Logo" + std::to_string(i), picture = "0" + logo;
    const LogoValues& values = kLogos[i];
    const std::pair<std::string, std::string> keys[] = {
        {"BigWidth" + logo, "16"},   {"BigHeight" + logo, "16"},
        {"Number" + logo, "1"},      {"Effect" + logo, "1"},
        {"Option1" + logo, "0"},     {"Option2" + logo, "0"},
        {"Option3" + logo, std::to_string(values.stepH)},
        {"Option4" + logo, std::to_string(values.stepV)},
        {"Option5" + logo, "0"},     {"Option6" + logo, "0"},
        {"Option7" + logo, "0"},     {"Option8" + logo, std::to_string(values.speed)},
        {"Option10" + logo, "false"}, {"Option11" + logo, "false"},
        {"Option12" + logo, "false"}, {"Option13" + logo, "false"},
        {"LogoMaskEnabled" + std::to_string(i), "false"},
        {"ImageFile" + picture, "logo" + std::to_string(i) + ".jpg"},
        {"MaskEnabled" + picture, "false"}, {"ImageVid" + picture, "false"},
        {"TransitionType" + picture, "0"},  {"TransitionSpeed" + picture, "25"},
        {"DisplayTime" + picture, "600000"}, {"LogoWidth" + picture, "16"},
        {"LogoHeight" + picture, "16"}};
    for (const auto& [key, value] : keys) text += Line(key, value);
  }
  return text;
}

// The logo saver as a user makes it: media files and a settings text put together by saverpack.
// --package reads the saver as the program file, so a stand-in program image serves.
std::string BuildLogoSaver(const testhelpers::TempDirs& dirs) {
  const std::string media = dirs.Path("media"), settings = dirs.Path("Orbits.txt"),
                    engine = dirs.Path("engine"), saver = dirs.Path("Orbits.scr");
  std::filesystem::create_directories(media);
  WriteFileBytes(media + "/info.jpg",
                 testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(311, 69)));
  WriteFileBytes(media + "/bg.jpg", testhelpers::EncodeJpeg(e2e::TestPicture()));
  const gfx::Pixel colours[] = {0xF0D020, 0x20C0F0};
  for (std::size_t i = 0; i < std::size(kLogos); ++i)
    WriteFileBytes(media + "/logo" + std::to_string(i) + ".jpg",
                   testhelpers::EncodeJpeg(testhelpers::SolidBitmap(16, 16, colours[i])));
  WriteFileBytes(settings,
                 BytesOf(Line("TextUnderBitmap", "Two logos over a picture") +
                         Line("Text1", "Orbits") + Line("ConfigBitmap", "info.jpg") +
                         Line("StartUpImage", "false") + Line("AudioEnabled", "false") +
                         Line("AudioNo", "0") + Line("VideoScr", "false") + BackgroundSettings() +
                         LogoSettings()));
  WriteFileBytes(engine, BytesOf("stand-in program image"));
  e2e::Process build({SAVERPACK_PATH, "build", "--engine", engine, "--settings", settings,
                      "--media-dir", media, "-o", saver},
                     {});
  EXPECT_EQ(build.Wait(60000), 0) << build.Stderr();
  return saver;
}

// A package whose index names a settings block at an offset that is not a number. The
// application's title keeps the first letter and lowers the rest ("Brokenpack"); the dialog's
// caption is the saver's name as it stands ("BrokenPack").
std::string WriteBrokenPackage(const testhelpers::TempDirs& dirs) {
  return testhelpers::PackageWriter()
      .RawIndex("DataPointer=12x\r\n")
      .WriteTo(dirs.Path("BrokenPack.scr"));
}
constexpr const char* kBrokenMessage = "'12x' is not a valid integer value";

std::vector<std::string> ConfigureArgs(const std::string& package) {
  return {SAVERENGINE_PATH, "--package", package, "/c"};
}

std::string PreferencesFile(const testhelpers::TempDirs& dirs, const std::string& saverName) {
  return dirs.ConfigHome() + "/screensaver/registry/Software/ScreenSaver/" + saverName + ".reg";
}

// The DWORD values of a registry-export file by name (none when the file is absent).
std::map<std::string, std::uint32_t> DwordValues(const std::string& path) {
  std::map<std::string, std::uint32_t> values;
  std::ifstream in(path);
  const std::regex value(R"re("([^"]+)"=dword:([0-9a-f]{8})\r?)re");
  std::smatch match;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, match, value))
      values[match[1]] = std::uint32_t(std::stoul(match[2], nullptr, 16));
  return values;
}

// What OK stores for the test saver without a key: both switches off, each logo's content values.
std::map<std::string, std::uint32_t> StoredByOk() {
  std::map<std::string, std::uint32_t> values = {{"BgFullScreen", 0}, {"AudioMute", 0}};
  for (std::size_t i = 0; i < std::size(kLogos); ++i) {
    const std::string n = std::to_string(i);
    values["Option8Logo" + n] = kLogos[i].speed;
    values["Option3Logo" + n] = kLogos[i].stepH;
    values["Option4Logo" + n] = kLogos[i].stepV;
  }
  return values;
}

// Neither preferences nor general settings: the store's folder was never made.
bool NothingStored(const testhelpers::TempDirs& dirs) {
  return !std::filesystem::exists(dirs.ConfigHome() + "/screensaver");
}

// A window drawn with text, frames and pictures, not a plain fill.
bool HasDetail(const gfx::TBitmap& shot) {
  std::set<gfx::Pixel> colours;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) colours.insert(shot.GetPixel(x, y));
  return colours.size() >= 16;
}

class ConfigDialogOnXvfb : public testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(e2e::kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<e2e::XvfbServer>("640x480x24");
    ASSERT_NE(server_->X(), nullptr) << "Xvfb did not start";
  }

  Display* X() const { return server_->X(); }
  std::map<std::string, std::string> Env() const {
    return {{"DISPLAY", server_->Name()},
            {"QT_QPA_PLATFORM", ""},
            {"WAYLAND_DISPLAY", ""},
            {"XDG_RUNTIME_DIR", dirs.SystemDir()}};
  }
  // Waits until the window is drawn; a window is mapped before its first paint.
  bool WaitUntilDrawn(e2e::XWindow window) {
    return e2e::WaitFor([&] { return HasDetail(e2e::Capture(X(), window)); }, kTimeoutMs);
  }
  // Return, typed into the window once it has the keyboard focus.
  bool PressReturnIn(e2e::XWindow window) {
    if (!e2e::WaitFor([&] { return e2e::FocusedWindow(X()) == window; }, kTimeoutMs))
      return false;
    e2e::PressKey(X(), window, XK_Return);
    return true;
  }
  bool CopyLeft() const { return platform::FileExists(dirs.SystemDir() + "/temp.scr"); }

  testhelpers::TempDirs dirs;

private:
  std::unique_ptr<e2e::XvfbServer> server_;
};

TEST_F(ConfigDialogOnXvfb, ClosingTheWindowEndsTheProgramAndStoresNothing) {
  const std::string package = BuildLogoSaver(dirs);
  e2e::Process dialog(ConfigureArgs(package), Env());
  const e2e::XWindow window = e2e::WaitForWindowNamed(X(), "Orbits", kTimeoutMs);
  ASSERT_NE(window, 0u) << dialog.Stderr();
  EXPECT_TRUE(WaitUntilDrawn(window));
  const gfx::TBitmap shot = e2e::Capture(X(), window);
  EXPECT_GE(shot.Width(), 373) << "the client area is never smaller than designed";
  EXPECT_GE(shot.Height(), 425);

  e2e::RequestClose(X(), window);
  EXPECT_EQ(dialog.Wait(kTimeoutMs), 0);
  EXPECT_EQ(dialog.Stderr(), "");
  EXPECT_TRUE(NothingStored(dirs));
  EXPECT_FALSE(CopyLeft());
}

TEST_F(ConfigDialogOnXvfb, ReturnPressesOkWhichStoresThePreferencesTheSaverStartsWith) {
  const std::string package = BuildLogoSaver(dirs);
  e2e::Process dialog(ConfigureArgs(package), Env());
  const e2e::XWindow window = e2e::WaitForWindowNamed(X(), "Orbits", kTimeoutMs);
  ASSERT_NE(window, 0u) << dialog.Stderr();
  ASSERT_TRUE(WaitUntilDrawn(window));
  EXPECT_FALSE(std::filesystem::exists(PreferencesFile(dirs, "Orbits"))) << "nothing before OK";

  ASSERT_TRUE(PressReturnIn(window)) << "the dialog never had the keyboard focus";
  ASSERT_EQ(dialog.Wait(kTimeoutMs), 0) << "Return did not press OK";
  EXPECT_EQ(dialog.Stderr(), "");
  EXPECT_FALSE(CopyLeft());
  EXPECT_EQ(DwordValues(PreferencesFile(dirs, "Orbits")), StoredByOk());
  const std::string generalSettings =
      dirs.ConfigHome() + "/screensaver/registry/Control Panel/Screen Saver.reg";
  EXPECT_TRUE(std::filesystem::exists(generalSettings)) << "OK stores the general settings too";

  // The saver reads every logo's values from the key at start-up; one it lacked or could not
  // read would be shown as an error.
  e2e::Process render({SAVERENGINE_PATH, "--render", dirs.Path("frames"), "--package", package,
                       "--size", "160x120", "--at", "0,2000"},
                      {});
  EXPECT_EQ(render.Wait(60000), 0);
  EXPECT_EQ(render.Stderr(), "");
  EXPECT_TRUE(platform::FileExists(dirs.Path("frames/frame-0002000.png")));
}

// OK that cannot store the preferences says so in a message box that is drawn, and the dialog's
// key file is left as it was.
TEST_F(ConfigDialogOnXvfb, OkThatCannotStoreSaysSoInADrawnMessageBox) {
  const std::string package = BuildLogoSaver(dirs);
  const std::string file = PreferencesFile(dirs, "Orbits");
  const std::string store = dirs.ConfigHome() + "/screensaver";
  using Type = std::filesystem::file_type;
  const struct {
    const char* what;
    std::function<void()> make;
    Type left;
    int boxes;  // the general settings' key fails too when the store's folder cannot be made
  } cases[] = {
      {"a folder for the key file", [&] { std::filesystem::create_directories(file); }, Type::directory, 1},
      {"a FIFO for the key file", [&] { ::mkfifo(file.c_str(), 0600); }, Type::fifo, 1},
      {"a file for the store's folder", [&] { WriteFileBytes(store, BytesOf("x")); }, Type::not_found, 2},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dirs.ConfigHome());
    std::filesystem::create_directories(c.boxes == 1 ? std::filesystem::path(file).parent_path()
                                                     : std::filesystem::path(dirs.ConfigHome()));
    c.make();
    e2e::Process dialog(ConfigureArgs(package), Env());
    const e2e::XWindow window = e2e::WaitForWindowNamed(X(), "Orbits", kTimeoutMs);
    ASSERT_NE(window, 0u) << c.what << ": " << dialog.Stderr();
    ASSERT_TRUE(WaitUntilDrawn(window)) << c.what;
    ASSERT_TRUE(PressReturnIn(window)) << c.what;
    std::vector<e2e::XWindow> answered = {window};
    for (int n = 0; n < c.boxes; ++n) {
      e2e::XWindow box = 0;
      ASSERT_TRUE(e2e::WaitFor([&] { return (box = e2e::ShownWindowNamed(X(), "Orbits", answered)) != 0; },
                               kTimeoutMs))
          << c.what << ": no message box " << n;
      EXPECT_TRUE(WaitUntilDrawn(box)) << c.what << ": message box " << n << " is not drawn";
      ASSERT_TRUE(PressReturnIn(box)) << c.what;
      answered.push_back(box);
    }
    EXPECT_EQ(dialog.Wait(kTimeoutMs), 0) << c.what;
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), c.left) << c.what;
  }
}

// OK replaces the key file once with all the dialog's values, so a dialog killed at any moment
// of its OK leaves either every old value or every new one. Half the runs start without a key,
// half with one whose two switches hold 5 (read as ticked, stored again as 1). Either way the
// new values are every one the dialog handles, the old ones none or all. The moments are
// spread over the time one OK takes from the key press until the program has ended.
TEST_F(ConfigDialogOnXvfb, KilledDuringOkTheKeyHoldsAllOldOrAllNewValues) {
#ifdef SAVER_SANITIZED
  constexpr int kRuns = 30;  // a dialog starts in about half a second there
#else
  constexpr int kRuns = 100;
#endif
  const std::string package = BuildLogoSaver(dirs);
  const std::string file = PreferencesFile(dirs, "Orbits");
  const std::map<std::string, std::uint32_t> fresh = StoredByOk();
  std::map<std::string, std::uint32_t> old = fresh, renewed = fresh;
  old["BgFullScreen"] = old["AudioMute"] = 5;
  renewed["BgFullScreen"] = renewed["AudioMute"] = 1;
  std::string oldText = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Orbits]\r\n";
  for (const auto& [name, value] : old) {
    char line[64];
    std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\r\n", name.c_str(), value);
    oldText += line;
  }

  // Shows the dialog on the key's old state, presses OK and returns the running dialog.
  auto pressOk = [&](bool withOldKey) {
    std::filesystem::remove_all(dirs.ConfigHome());
    if (withOldKey) {
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      WriteFileBytes(file, BytesOf(oldText));
    }
    auto dialog = std::make_unique<e2e::Process>(ConfigureArgs(package), Env());
    const e2e::XWindow window = e2e::WaitForWindowNamed(X(), "Orbits", kTimeoutMs);
    if (window == 0 || !PressReturnIn(window)) return std::unique_ptr<e2e::Process>();
    return dialog;
  };

  auto calibration = pressOk(true);
  ASSERT_TRUE(calibration) << "the dialog did not open";
  const auto pressed = std::chrono::steady_clock::now();
  ASSERT_EQ(calibration->Wait(kTimeoutMs), 0);
  ASSERT_EQ(DwordValues(file), renewed);
  // Wait polls every 20 ms, so the OK may have taken that much longer.
  const auto okTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - pressed) +
                      std::chrono::milliseconds(20);

  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  int killed = 0;
  for (int run = 0; run < kRuns; ++run) {
    const bool withOldKey = run % 2 == 1;
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, okTime.count())(random));
    auto dialog = pressOk(withOldKey);
    ASSERT_TRUE(dialog) << "run " << run << ": the dialog did not open";
    std::this_thread::sleep_for(delay);
    killed += dialog->Running();
    dialog->Signal(SIGKILL);
    ASSERT_TRUE(dialog->Wait(kTimeoutMs)) << "run " << run;
    const bool exists = std::filesystem::exists(file);
    const auto values = DwordValues(file);
    const bool whole = withOldKey ? values == old || values == renewed : !exists || values == fresh;
    EXPECT_TRUE(whole) << "run " << run << " (seed " << seed << ", killed after " << delay.count() << " us): "
                       << values.size() << " values, " << (exists ? "a file" : "no file");
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path(), none)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "Orbits.reg" || name == ".tmp") << "run " << run << " left " << name;
    }
  }
  EXPECT_GT(killed, 0) << "every kill came after the end of OK (" << okTime.count() << " us)";
}

// Under X the standard handler shows the error in a message box of its own, titled with the
// application's title, before the dialog; the dialog opens once the box is closed, with nothing
// of the package in it, and its OK stores no preferences.
TEST_F(ConfigDialogOnXvfb, ADamagedPackagesErrorBoxComesFirstThenTheDialogOpens) {
  const std::string package = WriteBrokenPackage(dirs);
  e2e::Process dialog(ConfigureArgs(package), Env());
  const e2e::XWindow box = e2e::WaitForWindowNamed(X(), "Brokenpack", kTimeoutMs);
  ASSERT_NE(box, 0u) << dialog.Stderr();
  EXPECT_TRUE(WaitUntilDrawn(box));
  EXPECT_EQ(e2e::ShownWindowNamed(X(), "BrokenPack"), 0u) << "the dialog waits for the box";
  EXPECT_EQ(dialog.Stderr(), "") << "the message is in the box";

  e2e::RequestClose(X(), box);
  const e2e::XWindow window = e2e::WaitForWindowNamed(X(), "BrokenPack", kTimeoutMs);
  ASSERT_NE(window, 0u) << "the dialog did not open after the message";
  EXPECT_TRUE(WaitUntilDrawn(window));
  EXPECT_EQ(e2e::ShownWindowNamed(X(), "Brokenpack"), 0u);

  ASSERT_TRUE(PressReturnIn(window));
  EXPECT_EQ(dialog.Wait(kTimeoutMs), 0);
  EXPECT_EQ(dialog.Stderr(), "");
  EXPECT_FALSE(std::filesystem::exists(PreferencesFile(dirs, "BrokenPack")));
  EXPECT_FALSE(CopyLeft());
}

// Without a screen to show a box on, the same error is one line on standard error, and the
// dialog runs on until the program is ended.
TEST(ConfigDialogOffscreen, ADamagedPackagesErrorGoesToStandardErrorAndTheDialogRunsOn) {
  testhelpers::TempDirs dirs;
  e2e::Process dialog(ConfigureArgs(WriteBrokenPackage(dirs)),
                      {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dirs.SystemDir()}});
  const std::string line = std::string("Brokenpack: ") + kBrokenMessage + ".\n";
  EXPECT_TRUE(e2e::WaitFor([&] { return dialog.Stderr() == line; }, kTimeoutMs)) << dialog.Stderr();
  EXPECT_TRUE(dialog.Running());

  dialog.Signal(SIGTERM);
  EXPECT_EQ(dialog.Wait(kTimeoutMs), 0);
  EXPECT_EQ(dialog.Stderr(), line);
  EXPECT_TRUE(NothingStored(dirs));
}

}  // namespace
