// The core linked with the inert backend: the run modes' forms and the saver made from them, as
// the engine makes them, with nothing shown. It exists to be measured (scripts/windows-size.sh).
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "backends/stub/stub_backend.h"
#include "base/exceptions.h"
#include "config/f_config.h"
#include "config/f_preview.h"
#include "framework/scrcontrol.h"
#include "saver/saver_factory.h"

// The runtime's own terminate handler prints the exception's demangled type: the demangler alone
// is tens of kilobytes. A saver's errors are shown by its handler before they get that far.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int main(int argc, char** argv) {
  try {
    app::TakeEngineOptions(argc, argv, nullptr);
  } catch (const app::OptionError&) {
    return 2;
  }
  platform::stub::StubApplication application;
  platform::SetApplication(&application);
  platform::stub::StubMediaDevices devices;
  platform::MediaDevicesScope media(devices);
  {
    framework::TScrForms forms(framework::ParseScrCommand(std::vector<std::string>(argv + 1, argv + argc)));
    try {
      new config::TConfigForm(&forms);
      new config::TPreviewForm(&forms);
      if (argc > 1 && framework::IsFullScreenSwitch(argv[1])) CreateSaverForm(forms);
      application.Loop().Run();
    } catch (const base::Exception& e) {
      application.ShowException(e);
    }
  }
  platform::SetApplication(nullptr);
  return 0;
}
