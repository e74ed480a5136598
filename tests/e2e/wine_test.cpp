// The Windows engine under Wine on a private X display: its size, the full-screen saver of a
// packed demo saver compared with the frame --render makes of the same moment, the single
// instance, the dialog storing into the registry, the preview inside another program's window,
// and the video. Skipped until the Windows engine the build names (SAVER_WINDOWS_ENGINE) is built,
// and where Wine or Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/sim/png.h"
#include "e2e/e2e_support.h"
#include "e2e/xvfb_display.h"
#include "helpers/temp_dirs.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

constexpr const char* kWine = "/usr/bin/wine";
constexpr const char* kEngine = SAVER_WINDOWS_ENGINE;
constexpr int kTimeoutMs = 60000;
constexpr int kBootTimeoutMs = 240000;
// Where the package starts in a saver file: the engine must end before it.
constexpr std::uintmax_t kPackageOffset = 620000;

std::string HelperPath(const std::string& name) {
  return (std::filesystem::path(kEngine).parent_path() / name).string();
}

// The frame's pixels where the screenshot has them.
int Mismatches(const gfx::TBitmap& shot, const gfx::TBitmap& expected, int left, int top) {
  if (shot.Width() < left + expected.Width() || shot.Height() < top + expected.Height())
    return expected.Width() * expected.Height();
  int count = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      count += shot.GetPixel(left + x, top + y) != expected.GetPixel(x, y);
  return count;
}

class OnWine : public testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kEngine))
      GTEST_SKIP() << "no Windows engine at " << kEngine << " (scripts/build-windows.sh builds it)";
    if (!std::filesystem::exists(kWine)) GTEST_SKIP() << "Wine is not installed";
    if (!std::filesystem::exists(e2e::kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<e2e::XvfbServer>("320x240x24");
    ASSERT_NE(server_->X(), nullptr) << "Xvfb did not start";
    // A new prefix is made before the first run, which could take longer than a test waits for
    // a picture; an existing one is checked in a moment.
    e2e::Process boot({"/usr/bin/wineboot"}, Env());
    ASSERT_EQ(boot.Wait(kBootTimeoutMs), 0) << boot.Stderr();
  }

  // Every Wine process of the test goes with it, so the next test's find none of this display.
  void TearDown() override {
    if (server_) e2e::Process({"/usr/bin/wineserver", "-k"}, Env()).Wait(kTimeoutMs);
  }

  Display* X() const { return server_->X(); }

  std::map<std::string, std::string> Env() const {
    return {{"DISPLAY", server_ ? server_->Name() : ""},
            {"WINEPREFIX", WINE_PREFIX},
            {"WINEDEBUG", "-all"},
            // No offers to install the .NET and HTML runtimes.
            {"WINEDLLOVERRIDES", "mscoree,mshtml="},
            // The saver keeps its preferences where a user's does, not under the private root
            // the test folders give the unit tests.
            {"SCREENSAVER_TEST_REGISTRY_ROOT", ""}};
  }

  std::unique_ptr<e2e::Process> Wine(std::vector<std::string> args) const {
    args.insert(args.begin(), kWine);
    return std::make_unique<e2e::Process>(args, Env());
  }

  // What a Wine command writes to standard output.
  std::string WineOutput(const std::vector<std::string>& args) const {
    const std::string out = dirs.Path("wine-output.txt");
    std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >" + out, kWine};
    command.insert(command.end(), args.begin(), args.end());
    e2e::Process process(command, Env());
    EXPECT_EQ(process.Wait(kTimeoutMs), 0) << process.Stderr();
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The demo saver packed with the Windows engine.
  std::string PackDemo() const {
    e2e::Process pack({SAVERPACK_PATH, "demo", "-o", dirs.Root(), "--engine", kEngine}, {});
    EXPECT_EQ(pack.Wait(kTimeoutMs), 0) << pack.Stderr();
    return dirs.Path("Demo.scr");
  }

  // The frame that --render of the Linux engine makes of the moment.
  gfx::TBitmap Rendered(const std::string& saver, int at) const {
    const std::string frames = dirs.Path("frames");
    e2e::Process render({SAVERENGINE_PATH, "--render", frames, "--package", saver, "--size",
                         "320x240", "--at", std::to_string(at)},
                        {});
    EXPECT_EQ(render.Wait(kTimeoutMs), 0) << render.Stderr();
    const std::string name = std::to_string(at);
    return platform::sim::ReadPng(frames + "/frame-" + std::string(7 - name.size(), '0') + name +
                                  ".png");
  }

  bool ScreenShows(const gfx::TBitmap& expected) const {
    return e2e::WaitFor(
        [&] { return Mismatches(e2e::Capture(X(), DefaultRootWindow(X())), expected, 0, 0) == 0; },
        kTimeoutMs);
  }

  // A key typed into the window: without a window manager nobody gives Wine's windows the
  // focus, so the test does.
  void TypeKey(e2e::XWindow window, unsigned long keysym) const {
    XSetInputFocus(X(), window, RevertToParent, CurrentTime);
    e2e::PressKey(X(), window, keysym);
  }

  // The topmost shown window that covers the whole screen: the full-screen saver's.
  e2e::XWindow FullScreenWindow() const {
    e2e::XWindow found = 0;
    e2e::WaitFor(
        [&] {
          ::Window root, parent, *children = nullptr;
          unsigned count = 0;
          if (!XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &count))
            return false;
          for (unsigned i = count; i-- > 0 && !found;) {
            XWindowAttributes a;
            if (XGetWindowAttributes(X(), children[i], &a) && a.map_state == IsViewable &&
                a.width == 320 && a.height == 240)
              found = children[i];
          }
          XFree(children);
          return found != 0;
        },
        kTimeoutMs);
    return found;
  }

  testhelpers::TempDirs dirs;

private:
  std::unique_ptr<e2e::XvfbServer> server_;
};

TEST_F(OnWine, EngineEndsBeforeThePackageOffset) {
  EXPECT_LT(std::filesystem::file_size(kEngine), kPackageOffset);
}

// The start-up picture is shown from one second after the start for its display time of two
// seconds; a second full-screen saver meanwhile ends at once. Then the slideshow, the music
// (MCI sequencer) and the video (MCI avivideo) run without an error, whose message box would be
// captioned "Demo", until a key ends the saver.
TEST_F(OnWine, FullScreenSaverShowsTheStartUpPictureAndRunsUntilAKey) {
  const std::string saver = PackDemo();
  const gfx::TBitmap startUp = Rendered(saver, 2000);

  auto first = Wine({saver, "/s"});
  EXPECT_TRUE(ScreenShows(startUp)) << first->Stderr();
  auto second = Wine({saver, "/s"});
  EXPECT_EQ(second->Wait(kTimeoutMs), 0);
  EXPECT_TRUE(first->Running());

  EXPECT_EQ(e2e::WaitForWindowNamed(X(), "Demo", 8000), 0u) << "an error was shown";
  EXPECT_TRUE(first->Running());

  TypeKey(FullScreenWindow(), XK_Escape);
  EXPECT_EQ(first->Wait(kTimeoutMs), 0) << first->Stderr();
}

// Return presses OK, which stores the saver's preferences in the registry; the next
// full-screen saver reads them and runs as before.
TEST_F(OnWine, DialogStoresItsValuesInTheRegistryForTheNextRun) {
  const std::string saver = PackDemo();
  const std::string key = "HKCU\\Software\\ScreenSaver\\Demo";
  e2e::Process({kWine, "reg", "delete", key, "/f"}, Env()).Wait(kTimeoutMs);

  auto dialog = Wine({saver, "/c"});
  const e2e::XWindow window = e2e::WaitForWindowNamed(X(), "Demo", kTimeoutMs);
  ASSERT_NE(window, 0u) << dialog->Stderr();
  TypeKey(window, XK_Return);
  EXPECT_EQ(dialog->Wait(kTimeoutMs), 0) << dialog->Stderr();

  const std::string stored = WineOutput({"reg", "query", key});
  EXPECT_NE(stored.find("BgFullScreen    REG_DWORD"), std::string::npos) << stored;
  EXPECT_NE(stored.find("AudioMute    REG_DWORD"), std::string::npos) << stored;

  auto next = Wine({saver, "/s"});
  EXPECT_TRUE(ScreenShows(Rendered(saver, 2000))) << next->Stderr();
  TypeKey(FullScreenWindow(), XK_Escape);
  EXPECT_EQ(next->Wait(kTimeoutMs), 0) << next->Stderr();
}

// The settings' preview area is a window of another program; the preview runs inside it and
// ends when that window is closed. (What it draws there cannot be seen: Wine shows nothing that
// a process draws into its child of another process's window.)
TEST_F(OnWine, PreviewRunsInsideTheHostWindowUntilItCloses) {
  const std::string saver = PackDemo();
  const std::string hwndFile = dirs.Path("hwnd.txt");
  auto host = Wine({HelperPath("preview_host.exe"), hwndFile});
  const e2e::XWindow hostWindow = e2e::WaitForWindowNamed(X(), "Preview host", kTimeoutMs);
  ASSERT_NE(hostWindow, 0u) << host->Stderr();
  std::string hwnd;
  ASSERT_TRUE(e2e::WaitFor([&] { return bool(std::ifstream(hwndFile) >> hwnd); }, kTimeoutMs));

  auto preview = Wine({saver, "/p", hwnd});
  EXPECT_FALSE(preview->Wait(3000).has_value()) << "the preview ended with its host still there";

  e2e::RequestClose(X(), hostWindow);
  EXPECT_EQ(host->Wait(kTimeoutMs), 0) << host->Stderr();
  EXPECT_EQ(preview->Wait(kTimeoutMs), 0) << preview->Stderr();
}

}  // namespace
