// A whole saver run on the virtual clock: the input is the package of a program file, shown
// full-screen on a small simulated screen with the simulated media devices for three virtual
// seconds, then closed. Errors the standard handler shows are expected; anything else that
// escapes, or a sanitizer report, is a fault.
#include <cstdint>

#include "framework/scrform.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/media.h"
#include "backends/sim/sim_application.h"
#include "backends/sim/sim_media.h"
#include "saver/saver_factory.h"

namespace {

constexpr long long kRunMilliseconds = 3000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteProgramFile("Fuzz.scr", data, size);
  platform::sim::SimApplication application({64, 48});
  application.SetTitleFromPath(path);
  platform::SetModuleFileName(path);
  platform::sim::SimMediaDevices devices;
  platform::MediaDevicesScope media(devices);
  {
    base::TComponent forms(nullptr);
    CreateSaverForm(forms).Show();
    application.Clock().AdvanceTo(kRunMilliseconds);
  }
  return 0;
}
