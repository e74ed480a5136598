#pragma once
// What the whole-program runs share: a saver package made of one plain picture, and child
// processes of the built engine.
#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "helpers/package_writer.h"

namespace e2e {

// The one background picture of the test saver: a 96 x 64 picture of four coloured quarters,
// shown centred on black at once, with no start-up picture, and held for ten minutes.
gfx::TBitmap TestPicture();
// Whether the shot shows the test picture as the saver shows it on a screen of the given size
// (the shot's own by default) scaled to the shot's size: its quarters where they belong, black
// around it and in the corners. The colours may be off a little, as JPEG and scaling leave them.
bool ShowsTheTestPicture(const gfx::TBitmap& shot, int screenWidth = 0, int screenHeight = 0);

struct TestSaverParts {
  // What comes before the package: a real engine makes a saver file that runs by itself.
  testhelpers::Bytes programImage = testhelpers::BytesOf("program image");
  bool music = false;  // one MIDI track of a second, played over and over
  bool configPicture = false;  // the dialog's information picture (the test picture)
};
// Writes the test saver as a package file and returns its path.
std::string WriteTestSaver(const std::string& path, const TestSaverParts& parts = {});

// Where a child's standard error goes: a file the test reads, nowhere (closed), or a pipe
// whose reading end is closed.
enum class ErrorStream { kFile, kClosed, kBrokenPipe };

// A child process of the engine with extra environment variables (an empty value unsets one).
class Process {
public:
  Process(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
          ErrorStream errors = ErrorStream::kFile);
  ~Process();  // kills a child that still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status (or 128 + signal) once the child has ended within the timeout.
  std::optional<int> Wait(int timeoutMs);
  bool Running();
  void Signal(int signal);
  // What the child wrote to standard error (after it ended).
  std::string Stderr() const;

private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string stderrPath_;
};

// Polls the condition every 20 ms until it holds or the timeout has passed.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);

// The package copies (temp.scr) in the runs' own folders inside a runtime folder, sorted.
std::vector<std::string> RunFolderCopies(const std::string& runtimeFolder);

// Whether a full-screen saver holds the single-instance lock in this runtime directory.
bool SaverLockHeld();

}  // namespace e2e
