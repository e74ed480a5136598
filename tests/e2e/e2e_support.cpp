/*
 * Gives the whole-program tests a small known saver, a check that a screen shot shows it, and
 * child processes whose end and error output can be examined. The saver and the check both take
 * their pixels from TestPicture, so they stay in step when it changes. A child is forked in the
 * constructor and collected in Running, which stores its status; Wait, Signal and the destructor
 * all go through Running.
 */
#include "e2e/e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "platform/mutex.h"

namespace e2e {

gfx::TBitmap TestPicture() {
  gfx::TBitmap picture(96, 64);
  const gfx::Pixel quarters[] = {0xE02020, 0x20C020, 0x2040E0, 0xF0F0F0};
  // 32 and 48 are half the picture's height and width and must change with its size. The point
  // (72, 16) has index 0 * 2 + 1, the second colour.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      picture.SetPixel(x, y, quarters[(y >= 32) * 2 + (x >= 48)]);
  return picture;
}

namespace {

bool Near(gfx::Pixel a, gfx::Pixel b) {
  // Each colour channel may be off by up to 24: 0xE02020 is near 0xF02020 (16 apart) but not
  // 0xC02020 (32 apart).
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
  return true;
}

}  // namespace

bool ShowsTheTestPicture(const gfx::TBitmap& shot, int screenWidth, int screenHeight) {
  if (shot.Width() == 0) return false;
  if (screenWidth == 0) screenWidth = shot.Width(), screenHeight = shot.Height();
  const gfx::TBitmap picture = TestPicture();
  // On a 640 x 480 screen the picture starts at (272, 208). In a 320 x 240 shot of it, the
  // picture's point (24, 16) is then looked up at (148, 112).
  const int left = (screenWidth - picture.Width()) / 2, top = (screenHeight - picture.Height()) / 2;
  // A point of the picture (or beside it) on the screen, where the shot shows it.
  auto shown = [&](int x, int y) {
    return shot.GetPixel((left + x) * shot.Width() / screenWidth, (top + y) * shot.Height() / screenHeight);
  };
  // These are the centres of the quarters, far from the edges where JPEG and scaling mix colours.
  for (int y : {16, 48})
    for (int x : {24, 72})
      if (!Near(shown(x, y), picture.GetPixel(x, y))) return false;
  // The points 12 pixels to either side lie on the screen only if it is wider than 120.
  for (int x : {-12, picture.Width() + 12})
    if (!Near(shown(x, picture.Height() / 2), gfx::kBlackPixel)) return false;
  return shot.GetPixel(4, 4) == gfx::kBlackPixel &&
         shot.GetPixel(shot.Width() - 4, shot.Height() - 4) == gfx::kBlackPixel;
}

std::string WriteTestSaver(const std::string& path, const TestSaverParts& parts) {
  testhelpers::PackageWriter writer;
  writer.ProgramImage(parts.programImage);
  writer.Item("BgPointer0", "BgSize0", testhelpers::EncodeJpeg(TestPicture()));
  if (parts.configPicture)
    writer.Item("ConfigPointer", "ConfigSize", testhelpers::EncodeJpeg(TestPicture()));
  // 960 ticks at 480 a quarter note are two quarters of 500000 microseconds, one second.
  if (parts.music)
    writer.Item("AudioPointer0", "AudioCount0",
                testhelpers::MidiFile({.division = 480, .tempos = {{0, 500000}}, .lengthTicks = 960}));
  const std::pair<const char*, const char*> settings[] = {
      {"AudioNo", parts.music ? "1" : "0"},
      {"AudioFile0", "tune.mid"},
      {"TimeBetweenTracks0", "0"},
      {"VideoScr", "false"},
      {"ImageScr", "false"},
      {"AudioEnabled", parts.music ? "true" : "false"},
      {"StartUpImage", "false"},
      {"NumberOfLogos", "0"},
      {"BgEnabled", "true"},
      {"BgImgCount", "1"},
      {"BgImgSpeed0", "25"},
      {"BgImgTrnTime0", "600000"},
      {"BgTranstype0", "0"},
      {"BgPosX0", "0"},
      {"BgPosY0", "0"},
      {"BgBlockX0", "10"},
      {"BgBlockY0", "10"},
      {"BgColorR0", "0"},
      {"BgColorG0", "0"},
      {"BgColorB0", "0"},
      {"UseFullScreen0", "false"},
      {"BgTiled0", "false"},
      {"BgMoved0", "false"},
      {"BgHV0", "false"},
  };
  for (const auto& [key, value] : settings) writer.Setting(key, value);
  return writer.WriteTo(path);
}

Process::Process(const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, ErrorStream errors) {
  // mkstemp writes the name it chose into this array, so it cannot be a constant string.
  char pattern[] = "/tmp/e2e-stderr-XXXXXX";
  int errFd = ::mkstemp(pattern);
  stderrPath_ = pattern;
  pid_ = ::fork();
  if (pid_ == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::close(null);
    // With kClosed, descriptor 2 is free and the next file the child opens may get that number.
    // With kBrokenPipe the writing end stays open as descriptor 2, but nobody can read from it.
    if (errors == ErrorStream::kFile) {
      ::dup2(errFd, 2);
    } else if (errors == ErrorStream::kBrokenPipe) {
      int ends[2];
      if (::pipe(ends) == 0) {
        ::dup2(ends[1], 2);
        ::close(ends[0]);
        ::close(ends[1]);
      }
    } else {
      ::close(2);
    }
    ::close(errFd);
    // The engine's children under the sanitizers: leaks of the system's libraries are not ours,
    // and the count of those passed over is no output of the program.
    ::setenv("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0", 0);
    // Comes after LSAN_OPTIONS and overwrites, so a test can replace that value too.
    for (const auto& [name, value] : env) {
      if (value.empty())
        ::unsetenv(name.c_str());
      else
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // execv needs the closing null and does not search PATH, so the first argument must be a path.
    // It returns only on failure; _exit then ends the child with 127 without running the exit
    // handlers copied from the test.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(errFd);
}

Process::~Process() {
  if (Running()) {
    Signal(SIGKILL);
    // Waiting after the kill collects the child, which would otherwise stay behind as a zombie.
    Wait(5000);
  }
  ::unlink(stderrPath_.c_str());
}

// Empty after a timeout, while the child runs on; a later call can still get the status.
std::optional<int> Process::Wait(int timeoutMs) {
  WaitFor([this] { return !Running(); }, timeoutMs);
  return status_;
}

bool Process::Running() {
  // Once collected, the child must not be waited for again, as the system may reuse its number. A
  // failed fork counts as not running.
  if (status_ || pid_ <= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // A child ended by SIGTERM (15) gives 143.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

void Process::Signal(int signal) {
  // The check keeps the signal from a reused process number, and from -1 after a failed fork,
  // which kill takes as every process it may signal.
  if (Running()) ::kill(pid_, signal);
}

std::string Process::Stderr() const {
  std::ifstream in(stderrPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is tested before the clock, so it runs at least once, even with a timeout of 0,
  // and once more after the last sleep.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<std::string> RunFolderCopies(const std::string& runtimeFolder) {
  std::vector<std::string> copies;
  // With an error code, a missing folder gives an empty list instead of an exception, so tests can
  // poll before a run has made it.
  std::error_code none;
  for (const auto& entry : std::filesystem::directory_iterator(runtimeFolder, none))
    if (entry.path().filename().string().starts_with("run-") &&
        std::filesystem::exists(entry.path() / "temp.scr", none))
      copies.push_back((entry.path() / "temp.scr").string());
  std::sort(copies.begin(), copies.end());
  return copies;
}

bool SaverLockHeld() { return platform::OpenNamedMutex("Quorla") != nullptr; }

}  // namespace e2e
