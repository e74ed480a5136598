// Runs inside host daemons' windows on a private Xvfb display: several at once beside a
// full-screen saver, each with its own temporary files, and runs that cannot start, which show
// why in their window and wait for the host. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/e2e_support.h"
#include "e2e/xvfb_display.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"

#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

std::string HexId(e2e::XWindow window) {
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  return id;
}

// Light pixels on black: text.
bool ShowsLightTextOnBlack(const gfx::TBitmap& shot) {
  if (shot.Width() == 0) return false;
  int light = 0, black = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const gfx::Pixel p = shot.GetPixel(x, y);
      light += (p & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) > 0xA0 && ((p >> 16) & 0xFF) > 0xA0;
      black += p == gfx::kBlackPixel;
    }
  const int all = shot.Width() * shot.Height();
  return light >= 50 && black > all / 2;
}

struct Hosted : testing::Test {
  void SetUp() override {
    if (!fs::exists(e2e::kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
    server = std::make_unique<e2e::XvfbServer>("640x480x24");
    ASSERT_NE(server->X(), nullptr) << "Xvfb did not start";
  }
  std::map<std::string, std::string> Env() {
    return {{"DISPLAY", server->Name()}, {"QT_QPA_PLATFORM", ""}, {"WAYLAND_DISPLAY", ""},
            {"XDG_RUNTIME_DIR", dirs.SystemDir()}};
  }
  std::unique_ptr<e2e::Process> InWindow(e2e::XWindow host, const std::string& saver,
                                         std::map<std::string, std::string> env) {
    return std::make_unique<e2e::Process>(
        std::vector<std::string>{SAVERENGINE_PATH, "--package", saver, "--window-id", HexId(host)}, env);
  }
  std::vector<std::string> Copies() { return e2e::RunFolderCopies(dirs.SystemDir()); }

  testhelpers::TempDirs dirs;
  std::string package = e2e::WriteTestSaver(dirs.Path("Plain.scr"));
  std::unique_ptr<e2e::XvfbServer> server;
};

// A host starts one run a monitor and one for its settings preview, while a full-screen saver
// may hold the single-instance lock: all of them run, each with its package copy in a folder
// of its own. A killed run's folder goes at the next start; a live run's stays.
TEST_F(Hosted, RunsInHostWindowsIgnoreTheLockAndKeepTheirFilesApart) {
  Display* x = server->X();
  e2e::Process fullScreen({SAVERENGINE_PATH, "--package", package, "/s"}, Env());
  ASSERT_TRUE(e2e::WaitFor([] { return e2e::SaverLockHeld(); }, 30000)) << fullScreen.Stderr();

  std::vector<std::unique_ptr<e2e::Process>> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(InWindow(e2e::MapHostWindow(x, i * 210, 0, 200, 150, 0), package, Env()));
  ASSERT_TRUE(e2e::WaitFor([&] { return Copies().size() == 3; }, 30000)) << runs[0]->Stderr();
  for (auto& run : runs) EXPECT_TRUE(run->Running()) << run->Stderr();

  const std::vector<std::string> before = Copies();
  runs[0]->Signal(SIGKILL);
  runs[0]->Wait(30000);
  ASSERT_EQ(Copies(), before) << "nothing ran to remove the killed run's folder";
  // The next run makes its own folder and removes the killed run's: three again, but not the
  // same three (waiting for the count alone passes before the new run has even started).
  runs[0] = InWindow(e2e::MapHostWindow(x, 0, 200, 200, 150, 0), package, Env());
  std::vector<std::string> after;
  EXPECT_TRUE(e2e::WaitFor([&] { return (after = Copies()).size() == 3 && after != before; }, 30000));
  const auto kept = std::count_if(after.begin(), after.end(), [&](const std::string& copy) {
    return std::find(before.begin(), before.end(), copy) != before.end();
  });
  EXPECT_EQ(kept, 2) << "the killed run's folder is gone and the live runs' stay";

  for (auto& run : runs) {
    run->Signal(SIGTERM);
    EXPECT_EQ(run->Wait(30000), 128 + SIGTERM) << run->Stderr();
    EXPECT_EQ(run->Stderr(), "");
  }
  EXPECT_TRUE(Copies().empty());
  EXPECT_TRUE(fullScreen.Running()) << "the full-screen saver goes on";
  fullScreen.Signal(SIGTERM);
  EXPECT_EQ(fullScreen.Wait(30000), 0);
}

// A run that cannot start says why inside its window, even a small preview's, and on standard
// error; it waits there for the host's signal and then ends by it.
TEST_F(Hosted, ARunThatCannotStartShowsWhyInItsWindowUntilTheHostEndsIt) {
  Display* x = server->X();
  testhelpers::WriteFileBytes(dirs.Path("Damaged.scr"), testhelpers::BytesOf("not a package"));
  testhelpers::WriteFileBytes(dirs.Path("file"), testhelpers::BytesOf("x"));
  std::map<std::string, std::string> noFolder = Env();
  noFolder["SCREENSAVER_SYSTEM_DIR"] = dirs.Path("file");
  const struct {
    const char* what;
    std::string saver;
    std::map<std::string, std::string> env;
  } cases[] = {
      {"a damaged package", dirs.Path("Damaged.scr"), Env()},
      {"a missing package", dirs.Path("Missing.scr"), Env()},
      {"an unusable runtime folder", package, noFolder},
  };
  for (const auto& c : cases) {
    const e2e::XWindow host = e2e::MapHostWindow(x, 0, 0, 300, 200, 0x808080);
    std::unique_ptr<e2e::Process> run = InWindow(host, c.saver, c.env);
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsLightTextOnBlack(e2e::Capture(x, host)); }, 20000)) << c.what;
    ::usleep(500 * 1000);
    EXPECT_TRUE(run->Running()) << c.what << ": " << run->Stderr();
    run->Signal(SIGTERM);
    EXPECT_EQ(run->Wait(30000), 128 + SIGTERM) << c.what;
    const std::string text = run->Stderr();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.what << ": " << text;
    XDestroyWindow(x, host);
  }
}

// The session's runtime folder is missing: the run falls back to the folder for an unset one,
// and shows the saver.
TEST_F(Hosted, AMissingSessionRuntimeFolderFallsBackToTheTemporaryFolder) {
  std::map<std::string, std::string> env = Env();
  env["SCREENSAVER_SYSTEM_DIR"] = "";
  env["XDG_RUNTIME_DIR"] = dirs.Path("gone/run");  // a parent that is missing too
  env["TMPDIR"] = dirs.Root();
  const std::string fallback = dirs.Path("screensaver-" + std::to_string(::geteuid()));
  std::unique_ptr<e2e::Process> run = InWindow(e2e::MapHostWindow(server->X(), 0, 0, 200, 150, 0), package, env);
  EXPECT_TRUE(e2e::WaitFor([&] { return e2e::RunFolderCopies(fallback).size() == 1; }, 30000)) << run->Stderr();
  run->Signal(SIGTERM);
  EXPECT_EQ(run->Wait(30000), 128 + SIGTERM);
  EXPECT_EQ(run->Stderr(), "");
}

}  // namespace
