// How runs on a private Xvfb display end when something goes away: the display itself, standard
// error, the preview's window; and message boxes, which end with the run. Skipped where Xvfb is
// not installed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/xvfb_display.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

struct Endings : testing::Test {
  void SetUp() override {
    if (!fs::exists(e2e::kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
    server = std::make_unique<e2e::XvfbServer>("320x240x24");
    ASSERT_NE(server->X(), nullptr) << "Xvfb did not start";
  }
  std::map<std::string, std::string> Env() {
    return {{"DISPLAY", server->Name()}, {"QT_QPA_PLATFORM", ""}, {"WAYLAND_DISPLAY", ""},
            {"XDG_RUNTIME_DIR", dirs.SystemDir()}};
  }
  bool CopyExists() { return platform::FileExists(dirs.SystemDir() + "/temp.scr"); }

  testhelpers::TempDirs dirs;
  std::string package = e2e::WriteTestSaver(dirs.Path("Plain.scr"));
  std::unique_ptr<e2e::XvfbServer> server;
};

TEST_F(Endings, TheDisplayGoingAwayEndsTheSaverWithItsFilesGoneAndOneLine) {
  e2e::Process run({SAVERENGINE_PATH, "--package", package, "/s"}, Env());
  ASSERT_TRUE(e2e::WaitFor([&] { return CopyExists(); }, 30000)) << run.Stderr();
  server.reset();
  EXPECT_EQ(run.Wait(30000), 1);
  EXPECT_EQ(run.Stderr(), "Plain: The connection to the display was lost.\n");
  EXPECT_FALSE(CopyExists());
  EXPECT_FALSE(e2e::SaverLockHeld());
}

// A damaged saver on the root window writes its error to standard error: closed, that must not
// reach the display's connection, and a pipe nobody reads must not end the run.
TEST_F(Endings, AClosedOrBrokenStandardErrorNeitherHangsNorEndsTheRun) {
  testhelpers::WriteFileBytes(dirs.Path("Damaged.scr"), testhelpers::BytesOf("not a package"));
  for (e2e::ErrorStream errors : {e2e::ErrorStream::kClosed, e2e::ErrorStream::kBrokenPipe}) {
    e2e::Process run({SAVERENGINE_PATH, "--package", dirs.Path("Damaged.scr"), "--root"}, Env(), errors);
    ::usleep(1500 * 1000);
    EXPECT_TRUE(run.Running()) << int(errors);
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(5000), 128 + SIGTERM) << int(errors);
  }
}

// The full-screen saver's message box (here: the runtime folder cannot be used) ends with the
// run: nobody has to press its button.
TEST_F(Endings, AMessageBoxEndsWithTheRunOnSigterm) {
  testhelpers::WriteFileBytes(dirs.Path("file"), testhelpers::BytesOf("x"));
  std::map<std::string, std::string> env = Env();
  env["SCREENSAVER_SYSTEM_DIR"] = dirs.Path("file");
  for (int signal : {SIGTERM, SIGINT}) {
    e2e::Process run({SAVERENGINE_PATH, "--package", package, "/s"}, env);
    ASSERT_NE(e2e::WaitForWindowNamed(server->X(), "Plain", 30000), 0u) << run.Stderr();
    run.Signal(signal);
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(run.Wait(30000), 0) << signal;
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(SANITIZED_BUILD ? 3 : 1));
  }
}

TEST_F(Endings, APreviewForAWindowThatDoesNotExistEndsWithAMessage) {
  e2e::Process run({SAVERENGINE_PATH, "--package", package, "/p", "0x3fffffe"}, Env());
  EXPECT_EQ(run.Wait(30000), 0);
  EXPECT_EQ(run.Stderr(), "Plain: There is no X11 window 0x3fffffe to draw into.\n");
}

// The processes whose environment holds the variable: what a run started, down to its
// grandchildren.
std::vector<pid_t> ProcessesWithEnv(const std::string& variable) {
  std::vector<pid_t> found;
  std::error_code none;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", none)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream environ(entry.path() / "environ");
    for (std::string item; std::getline(environ, item, '\0');)
      if (item == variable) found.push_back(std::stoi(name));
  }
  return found;
}

// Music without a session bus: nothing the run started (a bus daemon launched for it) outlives
// it.
TEST_F(Endings, NoProcessTheSaverStartsOutlivesIt) {
  const std::string marker = "SAVER_E2E_RUN=" + dirs.Root();
  std::map<std::string, std::string> env = Env();
  env["DBUS_SESSION_BUS_ADDRESS"] = "";
  env["SDL_AUDIODRIVER"] = "dummy";
  env[marker.substr(0, marker.find('='))] = marker.substr(marker.find('=') + 1);
  package = e2e::WriteTestSaver(dirs.Path("Music.scr"), {.music = true});
  e2e::Process run({SAVERENGINE_PATH, "--package", package, "/s"}, env);
  ASSERT_TRUE(e2e::WaitFor([&] { return CopyExists(); }, 30000)) << run.Stderr();
  ::usleep(2000 * 1000);  // the first track starts at the hand-over
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(30000), 0);
  ::usleep(200 * 1000);
  const std::vector<pid_t> left = ProcessesWithEnv(marker);
  EXPECT_TRUE(left.empty()) << left.size() << " processes left, the first " << left.front();
  for (pid_t pid : left) ::kill(pid, SIGKILL);
}

}  // namespace
