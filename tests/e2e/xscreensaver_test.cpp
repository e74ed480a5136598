// The saver under the real XScreenSaver daemon on a private Xvfb display, set up as the README
// tells users to: a saver file in the daemon's programs list. The daemon runs no hacks as root,
// so a test run as root makes an unprivileged user of its own to run it as. Skipped where the
// daemon or Xvfb is not installed, and for an engine too large to make a saver file of.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/xvfb_display.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"

#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDaemon = "/usr/bin/xscreensaver";
constexpr const char* kCommand = "/usr/bin/xscreensaver-command";
constexpr const char* kHostUser = "saverengine-e2e";
constexpr std::uintmax_t kIndexOffset = 620000;

// Who runs the daemon: this user, or under root a system user made for the test (kept for
// later runs).
struct HostUser {
  uid_t uid;
  gid_t gid;
  // What runs a command as that user.
  std::vector<std::string> Prefix() const {
    if (uid == ::geteuid()) return {};
    return {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
            "--clear-groups"};
  }
};

std::optional<HostUser> FindOrMakeHostUser() {
  if (::geteuid() != 0) return HostUser{::geteuid(), ::getegid()};
  if (!::getpwnam(kHostUser)) {
    const std::string command = std::string("useradd --system --no-create-home --home-dir /nonexistent "
                                            "--shell /usr/sbin/nologin ") + kHostUser;
    if (std::system(command.c_str()) != 0 && !::getpwnam(kHostUser)) return std::nullopt;
  }
  const passwd* user = ::getpwnam(kHostUser);
  if (!user) return std::nullopt;
  return HostUser{user->pw_uid, user->pw_gid};
}

testhelpers::Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process whose command line starts with the program, or 0.
pid_t ProcessRunning(const std::string& program) {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string argv0;
    if (std::getline(cmdline, argv0, '\0') && argv0 == program) return std::stoi(name);
  }
  return 0;
}

bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

struct UnderXScreenSaver : testing::Test {
  void SetUp() override {
    if (!fs::exists(kDaemon) || !fs::exists(kCommand)) GTEST_SKIP() << "xscreensaver is not installed";
    if (!fs::exists(e2e::kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
    if (fs::file_size(SAVERENGINE_PATH) >= kIndexOffset)
      GTEST_SKIP() << "this build's engine is too large for a saver file";
    std::optional<HostUser> found = FindOrMakeHostUser();
    ASSERT_TRUE(found) << "no user to run the daemon as";
    user = *found;
    for (const std::string& dir : {home, runtime}) {
      fs::create_directories(dir);
      ASSERT_EQ(::chown(dir.c_str(), user.uid, user.gid), 0) << dir;
    }
    fs::permissions(dirs.Root(), fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(runtime, fs::perms::owner_all);
  }

  // A command run as the host user in the daemon's session.
  e2e::Process AsUser(std::vector<std::string> command, const std::string& display) {
    std::vector<std::string> args = user.Prefix();
    args.insert(args.end(), command.begin(), command.end());
    return e2e::Process(args, {{"DISPLAY", display},
                               {"HOME", home},
                               {"XDG_RUNTIME_DIR", runtime},
                               {"SCREENSAVER_SYSTEM_DIR", ""},
                               {"SCREENSAVER_CONFIG_HOME", ""},
                               {"XSCREENSAVER_WINDOW", ""},
                               {"QT_QPA_PLATFORM", "xcb"},
                               {"WAYLAND_DISPLAY", ""}});
  }
  bool Command(std::vector<std::string> what, const std::string& display) {
    what.insert(what.begin(), kCommand);
    e2e::Process command = AsUser(what, display);
    return command.Wait(10000) == 0;
  }

  testhelpers::TempDirs dirs;
  std::string home = dirs.Path("home");
  std::string runtime = home + "/run";
  HostUser user{};
};

TEST_F(UnderXScreenSaver, TheDaemonShowsTheSaverFromItsProgramsListAndEndsIt) {
  const std::string saver = home + "/Demo.scr";
  e2e::WriteTestSaver(saver, {.programImage = FileBytes(SAVERENGINE_PATH)});
  ASSERT_EQ(::chmod(saver.c_str(), 0755), 0);
  // The README's line, with the settings that keep the daemon from fading, locking or showing
  // its splash window.
  const std::string settings = home + "/.xscreensaver";
  std::ofstream(settings) << "mode: one\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
                             "dpmsEnabled: False\nprograms: \"Demo saver\" " << saver << " --root \\n\\\n\n";
  ASSERT_EQ(::chown(settings.c_str(), user.uid, user.gid), 0);

  e2e::XvfbServer server("640x480x24");
  ASSERT_NE(server.X(), nullptr) << "Xvfb did not start";
  e2e::Process daemon = AsUser({kDaemon, "-no-splash"}, server.Name());
  ASSERT_TRUE(e2e::WaitFor([&] { return Command({"--select", "1"}, server.Name()); }, 20000)) << daemon.Stderr();

  pid_t engine = 0;
  ASSERT_TRUE(e2e::WaitFor([&] { return (engine = ProcessRunning(saver)) != 0; }, 20000)) << daemon.Stderr();
  EXPECT_TRUE(e2e::WaitFor([&] { return e2e::ShowsTheTestPicture(e2e::Capture(server.X(), DefaultRootWindow(server.X()))); },
                           20000))
      << "the saver's picture is not on the screen";

  EXPECT_TRUE(Command({"--deactivate"}, server.Name()));
  EXPECT_TRUE(e2e::WaitFor([&] { return Gone(engine); }, 20000)) << "the daemon did not end the saver";
  std::error_code noFolder;
  for (const fs::directory_entry& entry : fs::directory_iterator(runtime + "/screensaver", noFolder))
    EXPECT_FALSE(entry.path().filename().string().starts_with("temp.")) << entry.path() << " was left behind";
  Command({"--exit"}, server.Name());
  daemon.Wait(10000);
}

}  // namespace
