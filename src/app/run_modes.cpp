#include "app/run_modes.h"

#include "base/exceptions.h"
#include "config/f_config.h"
#include "config/f_preview.h"
#include "framework/scrcontrol.h"
#include "package/package.h"
#include "platform/files.h"
#include "platform/mutex.h"
#include "saver/saver_factory.h"

namespace app {
namespace {

constexpr const char* kMutexName = "Quorla";

}  // namespace

int RunModes(platform::Application& application, platform::MediaDevices& media,
             const std::vector<std::string>& arguments) {
  std::unique_ptr<platform::TMutexHandle> mutex = platform::OpenNamedMutex(kMutexName);
  struct Installed {
    explicit Installed(platform::Application* app) { platform::SetApplication(app); }
    ~Installed() { platform::SetApplication(nullptr); }
  } installed(&application);
  application.SetTitleFromPath(platform::ModuleFileName());
  platform::MediaDevicesScope mediaScope(media);
  framework::TScrForms forms(framework::ParseScrCommand(arguments));
  try {
    new config::TConfigForm(&forms);
    new config::TPreviewForm(&forms);
    if (!arguments.empty() && framework::IsFullScreenSwitch(arguments.front())) {
      if (mutex) return 0;
      mutex = platform::CreateNamedMutex(kMutexName);
      // Another start took the mutex between the test and now: it is the running saver.
      if (!mutex->Owned()) return 0;
      // No other full-screen saver runs, so unheld temporary files are a killed run's.
      platform::DeleteLeftovers(std::string(package::kTempFilePrefix));
      CreateSaverForm(forms);
    }
    application.Loop().Run();
  } catch (const base::Exception& e) {
    application.ShowException(e);
  }
  platform::ReleaseMutex(mutex.get());
  return 0;
}

}  // namespace app
