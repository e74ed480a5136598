#include "app/entry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/run_modes.h"
#include "app/trace_file.h"
#include "backends/media/av_decoders.h"
#include "backends/media/media_devices.h"
#include "backends/posix/exit_cleanup.h"
#include "backends/qt/qt_backend.h"
#include "base/exceptions.h"
#include "package/package.h"
#include "platform/files.h"

namespace app {
namespace {

bool runLive = false;

// The toolkit ends the process with exit() when the connection to its display breaks, past
// every clean-up on the stack: the run's files go, the user learns why, and the process ends
// before static destructors meet the run's threads.
void EndOfALiveRun() {
  if (!runLive) return;
  platform::posix::DeleteRunFilesNow(std::string(package::kTempFilePrefix));
  std::fprintf(stderr, "%s\n",
               platform::PrintableLine(platform::ApplicationTitle(platform::ModuleFileName()) +
                                       ": The connection to the display was lost.")
                   .c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

struct LiveRun {
  LiveRun() {
    static const bool registered = std::atexit(EndOfALiveRun) == 0;
    (void)registered;
    runLive = true;
  }
  ~LiveRun() { runLive = false; }
};

int RunOnToolkit(int& argc, char** argv, const EngineOptions& options) {
  std::unique_ptr<platform::Application> application;
  try {
    application = platform::qt::CreateApplication(argc, argv, options.Placement);
  } catch (const base::Exception& e) {
    platform::PrintError(platform::ApplicationTitle(platform::ModuleFileName()), e);
    return 1;
  }
  std::unique_ptr<TraceFile> trace;
  try {
    const auto start = std::chrono::steady_clock::now();
    trace = std::make_unique<TraceFile>(options.TracePath, [start] {
      return platform::Millis(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start).count());
    });
  } catch (const std::runtime_error& e) {
    platform::PrintError(platform::ApplicationTitle(platform::ModuleFileName()), e);
    return 1;
  }
  platform::media::RealMediaDevices mediaDevices;
  const LiveRun live;
  return RunModes(*application, mediaDevices, std::vector<std::string>(argv + 1, argv + argc),
                  options.Hosted());
}

}  // namespace

int RunEntry(int& argc, char** argv, const EngineOptions& options) {
  if (options.PackageFile) platform::SetModuleFileName(*options.PackageFile);
  if (!options.Verbose) {
    platform::qt::QuietToolkitMessages();
    platform::media::QuietSoundLibrary();
    platform::media::QuietDecodingLibrary();
  }
  const int status = RunOnToolkit(argc, argv, options);
  // A host records the end it asked for: the run, cleaned up, ends by the host's signal.
  if (options.Hosted()) platform::qt::RaiseEndingSignal();
  return status;
}

}  // namespace app
