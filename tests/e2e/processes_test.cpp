// The built engine as separate processes on the offscreen toolkit platform.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "e2e/e2e_support.h"
#include "helpers/jpeg_writer.h"
#include "helpers/saver_package.h"
#include "helpers/temp_dirs.h"
#include "platform/files.h"

namespace {

using namespace std::chrono_literals;

// A saver ends within a second of SIGTERM. Checked with the margin a loaded 2-core machine
// needs between the signal and the parent seeing the child gone (scheduling the ending
// process, the 20 ms polls of the wait): with three busy loops sharing the test's two cores the
// ends took 40-140 ms, so one second more is ample and still fails a saver that waits for a
// decode to finish, which takes seconds here. The sanitized debug build is several times slower.
constexpr auto kEndRequired = 1000ms;
constexpr auto kLoadedMachineMargin = 1000ms;
constexpr auto kEndBound = (kEndRequired + kLoadedMachineMargin) * (SANITIZED_BUILD ? 3 : 1);

struct Processes : testing::Test {
  testhelpers::TempDirs dirs;
  std::string package = e2e::WriteTestSaver(dirs.Path("Plain.scr"));
  std::map<std::string, std::string> env = {{"QT_QPA_PLATFORM", "offscreen"},
                                            {"XDG_RUNTIME_DIR", dirs.SystemDir()}};

  std::vector<std::string> Args(const std::string& saverSwitch) {
    return {SAVERENGINE_PATH, "--package", package, saverSwitch};
  }
  bool CopyExists() { return platform::FileExists(dirs.SystemDir() + "/temp.scr"); }

  // Starts the saver, sends SIGTERM once the package is open (its pictures then decode), and
  // expects a clean, silent end within a second, with the margin a loaded machine needs to
  // schedule the ending process and to see it gone.
  void ExpectSigtermEndsTheRunAtOnce() {
    e2e::Process run(Args("/s"), env);
    ASSERT_TRUE(e2e::WaitFor([&] { return CopyExists(); }, 30000)) << run.Stderr();
    run.Signal(SIGTERM);
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(run.Wait(30000), 0) << run.Stderr();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
    EXPECT_LT(took, kEndBound) << "the saver ended " << took.count() << " ms after SIGTERM";
    EXPECT_EQ(run.Stderr(), "");
    EXPECT_FALSE(CopyExists());
  }
};

TEST_F(Processes, ASecondFullScreenStartEndsSilentlyAndSigtermEndsTheFirstCleanly) {
  e2e::Process first(Args("/s"), env);
  ASSERT_TRUE(e2e::WaitFor([] { return e2e::SaverLockHeld(); }, 30000)) << first.Stderr();
  ASSERT_TRUE(e2e::WaitFor([&] { return CopyExists(); }, 30000));

  e2e::Process second(Args("/s"), env);
  EXPECT_EQ(second.Wait(30000), 0);
  EXPECT_EQ(second.Stderr(), "");
  EXPECT_TRUE(first.Running()) << "the running saver goes on";

  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(30000), 0);
  EXPECT_FALSE(CopyExists()) << "the package copy is removed on SIGTERM";
  EXPECT_FALSE(e2e::SaverLockHeld());
}

// Dialogs and a full-screen saver of one user run side by side: each dialog reads its own copy
// of the program file, and none of them has anything to say.
TEST_F(Processes, DialogsAndASaverRunTogether) {
  package = e2e::WriteTestSaver(dirs.Path("Plain.scr"), {.configPicture = true});
  e2e::Process saver(Args("/s"), env);
  ASSERT_TRUE(e2e::WaitFor([&] { return CopyExists(); }, 30000)) << saver.Stderr();
  std::vector<std::unique_ptr<e2e::Process>> dialogs;
  for (int i = 0; i < 4; ++i) dialogs.push_back(std::make_unique<e2e::Process>(Args("/c"), env));
  ::usleep((SANITIZED_BUILD ? 6000 : 2000) * 1000);  // time to read the package and show the dialog
  for (auto& dialog : dialogs) {
    EXPECT_TRUE(dialog->Running()) << dialog->Stderr();
    dialog->Signal(SIGTERM);
    EXPECT_EQ(dialog->Wait(30000), 0);
    EXPECT_EQ(dialog->Stderr(), "");
  }
  EXPECT_TRUE(e2e::RunFolderCopies(dirs.SystemDir()).empty());
  saver.Signal(SIGTERM);
  EXPECT_EQ(saver.Wait(30000), 0);
}

// kill -9 leaves the dead run's package copy (and a track or clip, had one been playing); the
// next full-screen start deletes them, and its own copy goes when it ends.
TEST_F(Processes, TheNextStartCleansWhatAKilledSaverLeft) {
  {
    e2e::Process killed(Args("/s"), env);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::SaverLockHeld() && CopyExists(); }, 30000)) << killed.Stderr();
    killed.Signal(SIGKILL);
    ASSERT_EQ(killed.Wait(30000), 128 + SIGKILL);
  }
  ASSERT_TRUE(CopyExists()) << "nothing ran to remove it";
  const std::string track = dirs.SystemDir() + "/temp.mid";
  std::filesystem::copy_file(dirs.SystemDir() + "/temp.scr", track);

  e2e::Process next(Args("/s"), env);
  ASSERT_TRUE(e2e::WaitFor([&] { return e2e::SaverLockHeld(); }, 30000)) << next.Stderr();
  EXPECT_TRUE(e2e::WaitFor([&] { return !platform::FileExists(track); }, 30000));
  ASSERT_TRUE(e2e::WaitFor([&] { return CopyExists(); }, 30000)) << next.Stderr();
  next.Signal(SIGTERM);
  EXPECT_EQ(next.Wait(30000), 0);
  for (const auto& entry : std::filesystem::directory_iterator(dirs.SystemDir()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("temp.")) << entry.path();
}

// Each signal that asks a process to end ends the saver as SIGTERM does: cleanly, silently,
// with its files and its lock gone.
TEST_F(Processes, EverySignalThatAsksForTheEndEndsTheSaverCleanly) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    e2e::Process run(Args("/s"), env);
    ASSERT_TRUE(e2e::WaitFor([&] { return CopyExists(); }, 30000)) << signal << ": " << run.Stderr();
    run.Signal(signal);
    EXPECT_EQ(run.Wait(30000), 0) << signal;
    EXPECT_EQ(run.Stderr(), "") << signal;
    EXPECT_FALSE(CopyExists()) << signal;
    EXPECT_FALSE(e2e::SaverLockHeld()) << signal;
  }
}

// A signal at any moment of the start, before the handlers exist or after, leaves no files.
TEST_F(Processes, ASignalAtAnyMomentOfTheStartLeavesNoFiles) {
  for (int delayMs : {0, 2, 5, 10, 20, 40, 80, 160, 320}) {
    for (const char* mode : {"/s", "/c"}) {
      e2e::Process run(Args(mode), env);
      ::usleep(delayMs * 1000);
      run.Signal(SIGHUP);
      const std::optional<int> status = run.Wait(30000);
      EXPECT_TRUE(status == 0 || status == 128 + SIGHUP) << mode << " after " << delayMs << " ms";
      std::vector<std::string> left;
      for (const auto& entry : std::filesystem::directory_iterator(dirs.SystemDir()))
        if (entry.path().filename() != "Quorla") left.push_back(entry.path().filename().string());
      EXPECT_TRUE(left.empty()) << mode << " after " << delayMs << " ms left " << left.front();
    }
  }
}

TEST_F(Processes, OtherSpellingsOfTheSaverSwitchEndAtOnceShowingNothing) {
  for (const char* saverSwitch : {"-s", "s", "-S", "/x", "/sa"}) {
    e2e::Process run(Args(saverSwitch), env);
    EXPECT_EQ(run.Wait(30000), 0) << saverSwitch;
    EXPECT_EQ(run.Stderr(), "") << saverSwitch;
    EXPECT_FALSE(CopyExists()) << saverSwitch << ": no saver window opened the package";
    EXPECT_FALSE(platform::FileExists(dirs.SystemDir() + "/Quorla")) << saverSwitch;
  }
}

// The line names the program as it was started: a saver file, not the engine it was made from.
TEST_F(Processes, BadEngineOptionsFailWithOneLineNamingTheProgram) {
  const std::string saver = dirs.Path("Demo.scr");
  std::filesystem::create_symlink(SAVERENGINE_PATH, saver);
  const struct {
    const char* option;
    const char* line;
  } cases[] = {
      {"-window-id", "Demo.scr: -window-id needs a value\n"},
      {"--window-id", "Demo.scr: --window-id needs a value\n"},
      {"--foo", "Demo.scr: unknown option --foo (see --help)\n"},
  };
  for (const auto& c : cases) {
    e2e::Process run({saver, c.option}, env);
    EXPECT_EQ(run.Wait(30000), 2) << c.option;
    EXPECT_EQ(run.Stderr(), c.line);
  }
}

// Without a sound card and without XDG_RUNTIME_DIR the toolkit and the sound library have much
// to say; a normal run prints none of it, --verbose lets it through.
TEST_F(Processes, NormalRunsPrintOnlyTheProgramsOwnMessages) {
  const std::string musical = e2e::WriteTestSaver(dirs.Path("Music.scr"), {.music = true});
  env["XDG_RUNTIME_DIR"] = "";
  env["SDL_AUDIODRIVER"] = "alsa";
  for (bool verbose : {false, true}) {
    std::vector<std::string> args = {SAVERENGINE_PATH, "--package", musical, "/s"};
    if (verbose) args.insert(args.begin() + 1, "--verbose");
    e2e::Process run(args, env);
    ASSERT_TRUE(e2e::WaitFor([] { return e2e::SaverLockHeld(); }, 30000)) << run.Stderr();
    ::usleep(1500 * 1000);  // the first track starts at the hand-over
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(30000), 0);
    if (verbose)
      EXPECT_NE(run.Stderr().find("XDG_RUNTIME_DIR"), std::string::npos) << run.Stderr();
    else
      EXPECT_EQ(run.Stderr(), "");
  }
}

TEST_F(Processes, AnUnusableRuntimeFolderIsShownByTheStandardHandler) {
  std::filesystem::create_symlink(dirs.SystemDir(), dirs.Path("link"));
  env["SCREENSAVER_SYSTEM_DIR"] = dirs.Path("link");
  e2e::Process run(Args("/s"), env);
  EXPECT_EQ(run.Wait(30000), 0);
  std::string text = run.Stderr();
  EXPECT_EQ(text.rfind("Plain: ", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(text.substr(text.size() - 2), ".\n") << text;
}

// Backgrounds whose decodes take seconds together: the saver still ends at once on SIGTERM,
// whatever it is decoding at that moment.
TEST_F(Processes, SigtermEndsTheSaverWithinASecondWhileBackgroundsDecode) {
  constexpr int kPictures = 40;
  const testhelpers::Bytes jpeg = testhelpers::EncodeJpeg(testhelpers::SolidBitmap(6000, 4000, 0x336699));
  testhelpers::SaverPackage heavy;
  for (int n = 0; n < kPictures; ++n) {
    // Distinct items with the same picture: bytes after its end are never read.
    testhelpers::Bytes padded = jpeg;
    padded.resize(jpeg.size() + static_cast<std::size_t>(n) + 1, 0);
    heavy.BackgroundBytes(n, padded);
  }
  package = heavy.WriteTo(dirs.Path("Heavy.scr"));
  ExpectSigtermEndsTheRunAtOnce();
}

// The start-up picture decodes in the form's first handler, on the main thread: a small grey
// picture of 442 scans whose header claims 10000 x 8000 pixels takes seconds there. SIGTERM
// stops that decode, and the run ends without an error message.
TEST_F(Processes, SigtermEndsTheSaverWithinASecondWhileTheStartUpPictureDecodes) {
  testhelpers::JpegOptions manyScans;
  manyScans.grey = true;
  manyScans.progressive = true;
  manyScans.singleCoefficientBits = 6;
  testhelpers::Bytes jpeg = testhelpers::EncodeJpeg(testhelpers::PatternBitmap(64, 64), manyScans);
  testhelpers::SetFrameSize(jpeg, 10000, 8000);
  testhelpers::SaverPackage slow;
  slow.Item("StartUpPointer", "StartUpSize", jpeg)
      .Set("StartUpImage", "true")
      .Set("StartUpTransitionSpeed", "25")
      .Set("StartUpDisplayTime", "1000")
      .Set("StartUpTransitionType", "0");
  package = slow.WriteTo(dirs.Path("Slow.scr"));
  ExpectSigtermEndsTheRunAtOnce();
}

}  // namespace

TEST_F(Processes, RenderExitsWithThreeWhenTheSaverShowedErrors) {
  const std::string broken =
      testhelpers::SaverPackage().Set("BgEnabled", "true").Set("BgImgCount", "4x").WriteTo(dirs.Path("Broken.scr"));
  for (const auto& [saver, status] : {std::pair{package, 0}, std::pair{broken, 3}}) {
    e2e::Process run({SAVERENGINE_PATH, "--render", dirs.Path("frames"), "--package", saver, "--at", "0"}, env);
    EXPECT_EQ(run.Wait(60000), status) << saver;
    EXPECT_EQ(run.Stderr(), status == 0 ? "" : "Broken: '4x' is not a valid integer value.\n") << saver;
  }
}
