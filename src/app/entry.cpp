#include "app/entry.h"

#include <string>
#include <vector>

#include "app/run_modes.h"
#include "backends/media/av_decoders.h"
#include "backends/media/media_devices.h"
#include "base/exceptions.h"
#include "platform/files.h"

namespace app {

int RunEntry(int& argc, char** argv, const EngineOptions& options) {
  if (options.PackageFile) platform::SetModuleFileName(*options.PackageFile);
  if (!options.Verbose) {
    platform::qt::QuietToolkitMessages();
    platform::media::QuietSoundLibrary();
    platform::media::QuietDecodingLibrary();
  }
  std::unique_ptr<platform::Application> application;
  try {
    application = platform::qt::CreateApplication(argc, argv, options.Placement);
  } catch (const base::Exception& e) {
    platform::PrintError(platform::ApplicationTitle(platform::ModuleFileName()), e);
    return 1;
  }
  platform::media::RealMediaDevices mediaDevices;
  // A host daemon's window always means the full-screen saver.
  return RunModes(*application, mediaDevices,
                  options.Hosted() ? std::vector<std::string>{"/s"}
                                   : std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace app
