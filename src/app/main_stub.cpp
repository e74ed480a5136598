// The core linked with the inert backend: the engine's run modes, their forms and the saver made
// from them, with nothing shown. It exists to be measured (scripts/windows-size.sh).
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_modes.h"
#include "backends/stub/stub_backend.h"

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
  platform::stub::StubMediaDevices devices;
  return app::RunModes(application, devices, std::vector<std::string>(argv + 1, argv + argc));
}
