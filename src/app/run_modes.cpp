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

// The application's forms: destroyed last created first, each form's FormDestroy run before
// anything of it goes.
class ApplicationForms : public base::TComponent {
public:
  ApplicationForms() : base::TComponent(nullptr) {}
  ~ApplicationForms() override {
    for (int i = ComponentCount() - 1; i >= 0; --i)
      if (auto* form = dynamic_cast<framework::TScrForm*>(Components(i))) form->Destroy();
  }
};

}  // namespace

std::string CommandLineOf(int argc, char** argv) {
  std::string line = std::string("\"") + argv[0] + "\"";
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  return line;
}

int RunModes(platform::Application& application, platform::MediaDevices& media,
             const std::string& firstParam, const std::string& commandLine) {
  std::unique_ptr<platform::TMutexHandle> mutex = platform::OpenNamedMutex(kMutexName);
  struct Installed {
    explicit Installed(platform::Application* app) { platform::SetApplication(app); }
    ~Installed() { platform::SetApplication(nullptr); }
  } installed(&application);
  application.SetTitleFromPath(platform::ModuleFileName());
  platform::MediaDevicesScope mediaScope(media);
  framework::SetCommandLine(commandLine);
  ApplicationForms forms;
  try {
    new config::TConfigForm(&forms);
    new config::TPreviewForm(&forms);
    if (firstParam == "/s") {
      if (mutex) return 0;
      mutex = platform::CreateNamedMutex(kMutexName);
      // Another start took the mutex between the test and now: it is the running saver.
      if (!mutex->Owned()) return 0;
      // No other full-screen saver runs, so unheld temporary files are a killed run's.
      platform::DeleteLeftovers(std::string(package::kTempFilePrefix));
      CreateSaverForm(&forms).release();  // owned by the forms
    }
    application.Loop().Run();
  } catch (const base::Exception& e) {
    application.ShowException(e);
  }
  platform::ReleaseMutex(mutex.get());
  return 0;
}

}  // namespace app
