#include "app/entry.h"

#include <iostream>
#include <string>

#include "backends/media/media_devices.h"
#include "base/exceptions.h"
#include "config/f_config.h"
#include "config/f_preview.h"
#include "framework/scrcontrol.h"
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

// The command line as one text, program path quoted, for the run-mode dispatcher.
std::string CommandLineOf(int argc, char** argv) {
  std::string line = std::string("\"") + argv[0] + "\"";
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  return line;
}

}  // namespace

int RunEntry(int& argc, char** argv, const EngineOptions& options) {
  if (options.PackageFile) platform::SetModuleFileName(*options.PackageFile);
  std::unique_ptr<platform::TMutexHandle> mutex = platform::OpenMutex(kMutexName);
  std::unique_ptr<platform::Application> application;
  try {
    application = platform::qt::CreateApplication(argc, argv, options.Placement);
  } catch (const base::Exception& e) {
    platform::PrintError(platform::ApplicationTitle(platform::ModuleFileName()), e);
    return 1;
  }
  struct Installed {
    explicit Installed(platform::Application* app) { platform::SetApplication(app); }
    ~Installed() { platform::SetApplication(nullptr); }
  } installed(application.get());
  application->SetTitleFromPath(platform::ModuleFileName());
  platform::media::RealMediaDevices mediaDevices;
  platform::MediaDevicesScope media(mediaDevices);

  // A host daemon's window always means the full-screen saver.
  const std::string firstParam = options.Hosted() ? "/s" : argc > 1 ? argv[1] : "";
  framework::SetCommandLine(options.Hosted() ? std::string("\"") + argv[0] + "\" /s"
                                             : CommandLineOf(argc, argv));
  {
    ApplicationForms forms;
    try {
      new config::TConfigForm(&forms);
      new config::TPreviewForm(&forms);
      if (firstParam == "/s") {
        if (mutex) return 0;
        mutex = platform::CreateMutex(kMutexName);
        // Another start took the mutex between the test and now: it is the running saver.
        if (!mutex->Owned()) return 0;
        CreateSaverForm(&forms).release();  // owned by the forms
      }
      application->Loop().Run();
    } catch (const base::Exception& e) {
      application->ShowException(e);
    }
    platform::ReleaseMutex(mutex.get());
  }
  return 0;
}

}  // namespace app
