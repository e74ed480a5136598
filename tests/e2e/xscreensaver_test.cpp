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
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/two_heads.h"
#include "e2e/xvfb_display.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>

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

// The processes whose command line starts with the program, in the order of their ids.
std::set<pid_t> ProcessesRunning(const std::string& program) {
  std::set<pid_t> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string argv0;
    if (std::getline(cmdline, argv0, '\0') && argv0 == program) found.insert(std::stoi(name));
  }
  return found;
}

// The first of them, or 0.
pid_t ProcessRunning(const std::string& program) {
  const std::set<pid_t> found = ProcessesRunning(program);
  return found.empty() ? 0 : *found.begin();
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
  std::vector<std::string> UserCommand(const std::vector<std::string>& command) const {
    std::vector<std::string> args = user.Prefix();
    args.insert(args.end(), command.begin(), command.end());
    return args;
  }
  std::map<std::string, std::string> UserEnv(const std::string& display) const {
    return {{"DISPLAY", display},
            {"HOME", home},
            {"XDG_RUNTIME_DIR", runtimeEnv},
            {"SCREENSAVER_SYSTEM_DIR", ""},
            {"SCREENSAVER_CONFIG_HOME", ""},
            {"XSCREENSAVER_WINDOW", ""},
            {"QT_QPA_PLATFORM", "xcb"},
            {"WAYLAND_DISPLAY", ""}};
  }
  e2e::Process AsUser(const std::vector<std::string>& command, const std::string& display) {
    return e2e::Process(UserCommand(command), UserEnv(display));
  }
  // The test saver in the user's home, and the daemon's settings with the README's line for it
  // and the settings that keep the daemon from fading, locking or showing its splash window.
  std::string InstallSaver(bool music = false) {
    const std::string saver = home + "/Demo.scr";
    e2e::WriteTestSaver(saver, {.programImage = FileBytes(SAVERENGINE_PATH), .music = music});
    EXPECT_EQ(::chmod(saver.c_str(), 0755), 0);
    const std::string settings = home + "/.xscreensaver";
    std::ofstream(settings) << "mode: one\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
                               "dpmsEnabled: False\nprograms: \"Demo saver\" " << saver << " --root \\n\\\n\n";
    EXPECT_EQ(::chown(settings.c_str(), user.uid, user.gid), 0);
    return saver;
  }
  bool Command(std::vector<std::string> what, const std::string& display) {
    what.insert(what.begin(), kCommand);
    e2e::Process command = AsUser(what, display);
    return command.Wait(10000) == 0;
  }

  testhelpers::TempDirs dirs;
  std::string home = dirs.Path("home");
  std::string runtime = home + "/run";
  std::string runtimeEnv = runtime;  // what the session's XDG_RUNTIME_DIR says
  HostUser user{};
};

TEST_F(UnderXScreenSaver, TheDaemonShowsTheSaverFromItsProgramsListAndEndsIt) {
  const std::string saver = InstallSaver();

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

// How long the daemon's runs are watched for restarts.
constexpr int kWatchMs = 20000;
constexpr int kW = e2e::TwoHeadServer::kHeadWidth;
constexpr int kH = e2e::TwoHeadServer::kHeadHeight;

struct UnderXScreenSaverOnTwoHeads : UnderXScreenSaver {
  void SetUp() override {
    if (!fs::exists(e2e::kXephyr)) GTEST_SKIP() << "Xephyr (xserver-xephyr) is not installed";
    UnderXScreenSaver::SetUp();
    if (IsSkipped()) return;
    ASSERT_NE(server.X(), nullptr) << "the two-head X server did not start";
  }
  // Starts the daemon and its saver; true once each head shows the test picture.
  bool StartDaemon() {
    daemon = std::make_unique<e2e::Process>(UserCommand({kDaemon, "--no-splash", "--verbose"}),
                                            UserEnv(server.Name()));
    return e2e::WaitFor([&] { return Command({"--select", "1"}, server.Name()); }, 20000) &&
           e2e::WaitFor([&] { return BothHeadsShowTheSaver(); }, 20000);
  }
  bool BothHeadsShowTheSaver() const {
    return e2e::ShowsTheTestPicture(server.CaptureHead(0)) && e2e::ShowsTheTestPicture(server.CaptureHead(1));
  }
  // What the daemon logged, for the messages of failures.
  std::string DaemonLog() const { return daemon ? daemon->Stderr() : ""; }
  // How often the daemon's log says it started the saver.
  int Starts(const std::string& saver) const {
    std::istringstream log(DaemonLog());
    int count = 0;
    for (std::string line; std::getline(log, line);)
      count += line.find("forked \"" + saver) != std::string::npos;
    return count;
  }
  void StopDaemon(const std::string& saver) {
    EXPECT_TRUE(Command({"--deactivate"}, server.Name()));
    EXPECT_TRUE(e2e::WaitFor([&] { return ProcessesRunning(saver).size() <= expectedOthers; }, 20000));
    Command({"--exit"}, server.Name());
    daemon->Wait(10000);
  }

  e2e::TwoHeadServer server;
  std::unique_ptr<e2e::Process> daemon;
  std::size_t expectedOthers = 0;  // runs of the saver not started by the daemon
};

// The daemon starts one run a monitor, and the settings app's preview runs beside them: all
// three draw, and none ends or is started again while the daemon watches them.
TEST_F(UnderXScreenSaverOnTwoHeads, EveryMonitorAndThePreviewShowTheSaverWithoutRestarts) {
  const std::string saver = InstallSaver();
  Display* x = server.X();
  // The preview area of the settings app, redirected off-screen so that the test can read it
  // under the daemon's windows.
  const ::Window preview = XCreateSimpleWindow(x, DefaultRootWindow(x), kW + 20, 20, 300, 200, 0, 0, 0x808080);
  XCompositeRedirectWindow(x, preview, CompositeRedirectAutomatic);
  XMapWindow(x, preview);
  XSync(x, False);
  e2e::Process previewRun = AsUser({saver, "--window-id", std::to_string(preview)}, server.Name());
  ASSERT_TRUE(e2e::WaitFor([&] { return e2e::ShowsTheTestPicture(e2e::Capture(x, preview), kW, kH); }, 20000))
      << previewRun.Stderr();
  expectedOthers = 1;

  ASSERT_TRUE(StartDaemon()) << "not both monitors show the saver\n" << DaemonLog();
  const std::set<pid_t> runs = ProcessesRunning(saver);
  EXPECT_EQ(runs.size(), 3u);
  ::usleep(kWatchMs * 1000);
  EXPECT_EQ(ProcessesRunning(saver), runs) << "runs ended or were started again\n" << DaemonLog();
  EXPECT_EQ(Starts(saver), 2) << DaemonLog();
  EXPECT_TRUE(BothHeadsShowTheSaver());
  EXPECT_TRUE(e2e::ShowsTheTestPicture(e2e::Capture(x, preview), kW, kH));

  StopDaemon(saver);
  EXPECT_TRUE(previewRun.Running());
}

// A session whose runtime folder is missing: the runs fall back to the folder of an unset
// variable, show the saver and are not started again.
TEST_F(UnderXScreenSaverOnTwoHeads, AMissingRuntimeFolderCausesNoRestarts) {
  const std::string saver = InstallSaver();
  runtimeEnv = home + "/missing";
  ASSERT_TRUE(StartDaemon()) << "not both monitors show the saver\n" << DaemonLog();
  const std::set<pid_t> runs = ProcessesRunning(saver);
  EXPECT_EQ(runs.size(), 2u);
  ::usleep(kWatchMs / 4 * 1000);
  EXPECT_EQ(ProcessesRunning(saver), runs) << "runs ended or were started again\n" << DaemonLog();
  EXPECT_EQ(Starts(saver), 2) << DaemonLog();
  StopDaemon(saver);
}

}  // namespace
