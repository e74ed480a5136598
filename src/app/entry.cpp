#include "app/entry.h"

#include <string>

#include "app/run_modes.h"
#include "backends/media/media_devices.h"
#include "base/exceptions.h"
#include "platform/files.h"

namespace app {

int RunEntry(int& argc, char** argv, const EngineOptions& options) {
  if (options.PackageFile) platform::SetModuleFileName(*options.PackageFile);
  if (!options.Verbose) {
    platform::qt::QuietToolkitMessages();
    platform::media::QuietSoundLibrary();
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
  if (options.Hosted())
    return RunModes(*application, mediaDevices, "/s", std::string("\"") + argv[0] + "\" /s");
  return RunModes(*application, mediaDevices, argc > 1 ? argv[1] : "", CommandLineOf(argc, argv));
}

}  // namespace app
