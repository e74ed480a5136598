// The real program on a virtual X display: a screenshot of the full-screen saver, and the saver
// inside a host daemon's window, each compared with the frame that --render makes of the same
// moment; the preview inside a control panel's window as it changes size and goes away. Skipped
// where Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/f_preview.h"
#include "e2e/e2e_support.h"
#include "e2e/xvfb_display.h"
#include "helpers/package_writer.h"
#include "helpers/saver_package.h"
#include "helpers/temp_dirs.h"
#include "platform/files.h"
#include "backends/sim/png.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using e2e::Capture;
using e2e::kXvfb;
using e2e::MapHostWindow;
using e2e::XvfbServer;

// The picture with a margin of the black around it: the region that must match.
struct Region {
  int left, top, width, height;
};
Region PictureRegion(int screenWidth, int screenHeight) {
  gfx::TBitmap picture = e2e::TestPicture();
  int left = (screenWidth - picture.Width()) / 2, top = (screenHeight - picture.Height()) / 2;
  return {left - 8, top - 8, picture.Width() + 16, picture.Height() + 16};
}

int Mismatches(const gfx::TBitmap& a, const gfx::TBitmap& b, Region r) {
  int count = 0;
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x) count += a.GetPixel(x, y) != b.GetPixel(x, y);
  return count;
}

// What the preview shows in an area of the given size: the monitor icon in the middle, the
// desktop colour around it.
gfx::TBitmap PreviewPicture(int width, int height) {
  const config::TIconImage& icon = config::MonitorIcon().Large;
  const int left = (width - icon.Width()) / 2, top = (height - icon.Height()) / 2;
  gfx::TBitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y, gfx::PixelFromColor(icon.ColorAt(x - left, y - top).value_or(0x808000)));
  return picture;
}

// Waits until the host window, at its current size, shows the preview of that size.
bool WaitForPreview(Display* x, ::Window host) {
  return e2e::WaitFor(
      [&] {
        const gfx::TBitmap shown = Capture(x, host);
        const gfx::TBitmap expected = PreviewPicture(shown.Width(), shown.Height());
        return Mismatches(shown, expected, {0, 0, shown.Width(), shown.Height()}) == 0;
      },
      20000);
}

struct OnXvfb : testing::Test {
  void SetUp() override {
    if (!std::filesystem::exists(kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
  }
  std::map<std::string, std::string> Env(const std::string& display) {
    return {{"DISPLAY", display},
            {"QT_QPA_PLATFORM", ""},
            {"WAYLAND_DISPLAY", ""},
            {"XDG_RUNTIME_DIR", dirs.SystemDir()}};
  }
  // The frame that --render makes of the moment, at the given size.
  gfx::TBitmap Rendered(int width, int height, int at) {
    std::string frames = dirs.Path("frames");
    e2e::Process render(
        {SAVERENGINE_PATH, "--render", frames, "--package", package, "--size",
         std::to_string(width) + "x" + std::to_string(height), "--at", std::to_string(at)},
        {});
    EXPECT_EQ(render.Wait(60000), 0) << render.Stderr();
    return platform::sim::ReadPng(frames + "/frame-" +
                                  std::string(7 - std::to_string(at).size(), '0') +
                                  std::to_string(at) + ".png");
  }
  // Waits until the window's picture region (or the given one) equals the rendered one;
  // returns the mismatches of the last look.
  int CompareWhenShown(Display* x, ::Window window, const gfx::TBitmap& expected) {
    return CompareWhenShown(x, window, expected, PictureRegion(expected.Width(), expected.Height()));
  }
  int CompareWhenShown(Display* x, ::Window window, const gfx::TBitmap& expected, Region region) {
    int mismatches = -1;
    e2e::WaitFor(
        [&] {
          mismatches = Mismatches(Capture(x, window), expected, region);
          return mismatches == 0;
        },
        20000);
    return mismatches;
  }

  testhelpers::TempDirs dirs;
  std::string package = e2e::WriteTestSaver(dirs.Path("Plain.scr"));
};

TEST_F(OnXvfb, FullScreenSaverShowsWhatRenderShowsAtTheSameMoment) {
  XvfbServer server("320x240x24");
  ASSERT_NE(server.X(), nullptr) << "Xvfb did not start";
  gfx::TBitmap expected = Rendered(320, 240, 2000);

  e2e::Process saver({SAVERENGINE_PATH, "--package", package, "/s"}, Env(server.Name()));
  ASSERT_TRUE(e2e::WaitFor([] { return e2e::SaverLockHeld(); }, 30000)) << saver.Stderr();
  ::usleep(2000 * 1000);  // the rendered moment: the picture is in place and held from then on
  EXPECT_EQ(CompareWhenShown(server.X(), DefaultRootWindow(server.X()), expected), 0);

  saver.Signal(SIGTERM);
  EXPECT_EQ(saver.Wait(30000), 0) << saver.Stderr();
  EXPECT_FALSE(platform::FileExists(dirs.SystemDir() + "/temp.scr"));
}

// A logo over the background is composed in memory the X server reads from: the whole screen
// is what --render shows.
TEST_F(OnXvfb, FullScreenSaverShowsItsLogosAsRenderDoes) {
  XvfbServer server("320x240x24");
  ASSERT_NE(server.X(), nullptr) << "Xvfb did not start";
  gfx::TBitmap logo(24, 16);
  for (int y = 0; y < logo.Height(); ++y)
    for (int x = 0; x < logo.Width(); ++x) logo.SetPixel(x, y, x < 12 ? 0xF0D020 : 0x2020E0);
  package = testhelpers::SaverPackage()
                .Background(0, e2e::TestPicture())
                .Set("BgImgTrnTime0", "600000")
                .Logo(0, 24, 16, logo, false)
                .WriteTo(dirs.Path("Logo.scr"));
  gfx::TBitmap expected = Rendered(320, 240, 2000);

  e2e::Process saver({SAVERENGINE_PATH, "--package", package, "/s"}, Env(server.Name()));
  ASSERT_TRUE(e2e::WaitFor([] { return e2e::SaverLockHeld(); }, 30000)) << saver.Stderr();
  ::usleep(2000 * 1000);
  EXPECT_EQ(CompareWhenShown(server.X(), DefaultRootWindow(server.X()), expected, {0, 0, 320, 240}), 0);
  saver.Signal(SIGTERM);
  EXPECT_EQ(saver.Wait(30000), 0) << saver.Stderr();
}

TEST_F(OnXvfb, SaverRunsInsideAHostWindowUntilSigtermOrSigint) {
  XvfbServer server("320x240x24");
  ASSERT_NE(server.X(), nullptr) << "Xvfb did not start";
  Display* x = server.X();
  ::Window host = MapHostWindow(x, 20, 30, 200, 150, 0x808080);
  gfx::TBitmap expected = Rendered(200, 150, 2000);

  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", host);
  for (int signal : {SIGTERM, SIGINT}) {
    e2e::Process saver({SAVERENGINE_PATH, "--package", package, "-window-id", id},
                       Env(server.Name()));
    EXPECT_EQ(CompareWhenShown(x, host, expected), 0) << signal;
    EXPECT_EQ(e2e::RunFolderCopies(dirs.SystemDir()).size(), 1u) << signal;

    saver.Signal(signal);
    EXPECT_EQ(saver.Wait(30000), 128 + signal) << "a host's run ends by the host's signal";
    EXPECT_EQ(saver.Stderr(), "") << signal;
    EXPECT_TRUE(e2e::RunFolderCopies(dirs.SystemDir()).empty()) << signal;
    XClearWindow(x, host);
    XSync(x, False);
  }
}

TEST_F(OnXvfb, PreviewFillsTheHostWindowAndReadsNoPackage) {
  XvfbServer server("320x240x24");
  ASSERT_NE(server.X(), nullptr) << "Xvfb did not start";
  Display* x = server.X();
  ::Window host = MapHostWindow(x, 0, 0, 152, 112, 0);

  e2e::Process preview({SAVERENGINE_PATH, "--package", package, "/p", std::to_string(host)},
                       Env(server.Name()));
  EXPECT_TRUE(WaitForPreview(x, host)) << preview.Stderr();
  EXPECT_FALSE(platform::FileExists(dirs.SystemDir() + "/temp.scr"));
  EXPECT_FALSE(e2e::SaverLockHeld());

  preview.Signal(SIGTERM);
  EXPECT_EQ(preview.Wait(30000), 0) << preview.Stderr();
}

// The control panel resizes its preview area and finally destroys it; the preview of a saver
// whose package is damaged follows, and ends on its own.
TEST_F(OnXvfb, PreviewFollowsItsHostWindowAndEndsWhenTheHostGoesAway) {
  XvfbServer server("320x240x24");
  ASSERT_NE(server.X(), nullptr) << "Xvfb did not start";
  Display* x = server.X();
  const std::string damaged = dirs.Path("Damaged.scr");
  testhelpers::WriteFileBytes(damaged, testhelpers::BytesOf("not a package"));
  ::Window host = MapHostWindow(x, 10, 10, 152, 112, 0);

  e2e::Process preview({SAVERENGINE_PATH, "--package", damaged, "/p", std::to_string(host)},
                       Env(server.Name()));
  ASSERT_TRUE(WaitForPreview(x, host)) << preview.Stderr();
  struct Size {
    unsigned width, height;
  };
  const Size sizes[] = {
      {230, 170},  // larger: the newly uncovered area must be painted too
      {41, 30},    // lower than the icon: its middle rows
  };
  for (const Size& size : sizes) {
    XResizeWindow(x, host, size.width, size.height);
    XSync(x, False);
    EXPECT_TRUE(WaitForPreview(x, host)) << size.width << " x " << size.height;
  }

  XDestroyWindow(x, host);
  XSync(x, False);
  EXPECT_EQ(preview.Wait(30000), 0) << preview.Stderr();
  EXPECT_EQ(preview.Stderr(), "");
  EXPECT_FALSE(platform::FileExists(dirs.SystemDir() + "/temp.scr"));
}

}  // namespace
