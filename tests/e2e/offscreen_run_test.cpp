// The real program in one child process on the offscreen toolkit platform: the saver shows
// and composes frames, a synthetic key press ends it, and the end cleans up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include "app/entry.h"
#include "e2e/e2e_support.h"
#include "helpers/temp_dirs.h"
#include "platform/files.h"

namespace {

// Exit codes of the child, each naming what went wrong.
enum ChildResult { kPassed = 0, kNoFrame = 10, kLockNotHeld = 11, kCopyLeft = 12, kLockLeft = 13 };

// Starts as kNoFrame, so a run that ends before the probe has seen the picture reports 10 without
// further bookkeeping. The timer callback writes it and RunChild reads it after RunEntry returns,
// both in the child process.
ChildResult probeResult = kNoFrame;

// Allows each colour channel to differ by up to 16, so 100 matches 116 but not 117; alpha is
// ignored.
bool Near(QRgb a, gfx::Pixel b) {
  auto close = [](int x, int y) { return std::abs(x - y) <= 16; };
  return close(qRed(a), gfx::Red(b)) && close(qGreen(a), gfx::Green(b)) &&
         close(qBlue(a), gfx::Blue(b));
}

// Looks at the shown window every 50 ms; once it shows the picture, presses a key on it.
void StartProbe() {
  // Qt runs pre-routines while the application object is being constructed, so instance() is
  // already set here and can own the timer.
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, [timer] {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (!window->isVisible()) continue;
      QImage shot = window->screen()->grabWindow(window->winId()).toImage();
      gfx::TBitmap picture = e2e::TestPicture();
      // The picture is expected centred: one 100 pixels wide in an 800-pixel shot would start at
      // column 350.
      int left = (shot.width() - picture.Width()) / 2, top = (shot.height() - picture.Height()) / 2;
      // The null test comes first so that no pixel is read from an empty grab. Two points inside
      // the picture and a black one near the corner must all match, otherwise the next window or
      // the next tick tries again.
      if (shot.isNull() || !Near(shot.pixel(left + 10, top + 10), picture.GetPixel(10, 10)) ||
          !Near(shot.pixel(left + 80, top + 50), picture.GetPixel(80, 50)) ||
          !Near(shot.pixel(5, 5), 0))
        continue;
      // The lock has to be sampled before the key press, because RunChild expects it to be
      // released once the run has ended.
      probeResult = e2e::SaverLockHeld() ? kPassed : kLockNotHeld;
      // sendEvent delivers the key synchronously, so the timer stops first and no later tick can
      // change the result.
      timer->stop();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
      QCoreApplication::sendEvent(window, &press);
      return;
    }
  });
  timer->start(50);
}

int RunChild(const std::string& package) {
  // Must be registered before RunEntry: it is the only way the probe gets into the event loop,
  // which runs inside that call.
  qAddPreRoutine(StartProbe);
  std::string program = SAVERENGINE_PATH, packageOption = "--package", saverSwitch = "/s";
  char* argv[] = {program.data(), packageOption.data(), const_cast<char*>(package.c_str()),
                  saverSwitch.data(), nullptr};
  int argc = 4;
  app::EngineOptions options = app::TakeEngineOptions(argc, argv, nullptr);
  app::RunEntry(argc, argv, options);
  // A failed probe is reported ahead of the clean-up checks, so the exit code names the earliest
  // failure.
  if (probeResult != kPassed) return probeResult;
  if (platform::FileExists(platform::SystemDir() + "/temp.scr")) return kCopyLeft;
  if (e2e::SaverLockHeld()) return kLockLeft;
  return kPassed;
}

TEST(OffscreenRun, SaverShowsComposesAndEndsOnAKeyCleaningUp) {
  testhelpers::TempDirs dirs;
  std::string package = e2e::WriteTestSaver(dirs.Path("Plain.scr"));
  // The child leaves through _exit, so it never returns into the test runner, and its exit code
  // carries the ChildResult back.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::_exit(RunChild(package));
  }
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child runs and its pid once it is reaped, so status is
  // valid only when this wait succeeds.
  bool ended = e2e::WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 60000);
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the saver did not end on the key press";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kPassed)
      << "10: no frame with the picture, 11: lock not held while running, 12: temp.scr left, "
         "13: lock still held";
}

}  // namespace
