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

// Without a folder of its own the dialog still runs and says, where it reads the package, that
// the runtime folder cannot be used; a hosted run has nothing to show then.
std::unique_ptr<platform::TPrivateSystemDir> OwnFolder(bool required) {
  try {
    return std::make_unique<platform::TPrivateSystemDir>();
  } catch (const base::EFOpenError&) {
    if (required) throw;
    return nullptr;
  }
}

}  // namespace

int RunModes(platform::Application& application, platform::MediaDevices& media,
             const std::vector<std::string>& arguments, bool hosted) {
  const bool fullScreen =
      !hosted && !arguments.empty() && framework::IsFullScreenSwitch(arguments.front());
  std::unique_ptr<platform::TMutexHandle> mutex;
  if (fullScreen) mutex = platform::OpenNamedMutex(kMutexName);
  struct Installed {
    explicit Installed(platform::Application* app) { platform::SetApplication(app); }
    ~Installed() { platform::SetApplication(nullptr); }
  } installed(&application);
  application.SetTitleFromPath(platform::ModuleFileName());
  platform::MediaDevicesScope mediaScope(media);
  std::unique_ptr<platform::TPrivateSystemDir> ownFolder;
  auto forms = std::make_unique<framework::TScrForms>(
      framework::ParseScrCommand(hosted ? std::vector<std::string>{"/s"} : arguments));
  try {
    if (!fullScreen) ownFolder = OwnFolder(hosted);
    new config::TConfigForm(forms.get());
    new config::TPreviewForm(forms.get());
    if (fullScreen) {
      if (mutex) return 0;
      mutex = platform::CreateNamedMutex(kMutexName);
      // Another start took the mutex between the test and now: it is the running saver.
      if (!mutex->Owned()) return 0;
      // No other full-screen saver runs, so unheld temporary files are a killed run's.
      platform::DeleteLeftovers(std::string(package::kTempFilePrefix));
    }
    if (fullScreen || hosted) CreateSaverForm(*forms);
    application.Loop().Run();
  } catch (const base::Exception& e) {
    // The forms go first: their dispatcher would otherwise run inside the message's loop.
    forms.reset();
    application.ShowStartFailure(e);
    if (hosted) application.Loop().Run();
  }
  platform::ReleaseMutex(mutex.get());
  return 0;
}

}  // namespace app
