/*
 * Puts one hostile package through the full-screen saver on the simulated platform and gathers
 * what went wrong. A private folder and the preferences store are prepared first, then the
 * application, module file name, media devices and trace sink are installed before the form is
 * created. The two recorders write faults and event counts straight into the outcome through
 * references, so it must outlive them. Leftover files are looked for once the form is gone but
 * while the folder is still in scope.
 */
#include "robust/hostile_run.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <typeinfo>

#include "backends/sim/sim_application.h"
#include "backends/sim/sim_media.h"
#include "backends/sim/sim_window.h"
#include "base/exceptions.h"
#include "helpers/temp_dirs.h"
#include "package/registry.h"
#include "platform/files.h"
#include "platform/media.h"
#include "platform/trace.h"
#include "robust/case_guard.h"
#include "saver/f_saver.h"
#include "saver/saver_factory.h"

namespace robust_tests {
namespace {

namespace fs = std::filesystem;

// Records what the standard handler would show, and whether it belongs to the family.
class RecordingApplication : public platform::sim::SimApplication {
 public:
  RecordingApplication(platform::sim::TScreenSize screen, std::vector<std::string>& faults)
      : platform::sim::SimApplication(screen), faults_(faults) {}

  void ShowException(const std::exception& e) override {
    shown.emplace_back(e.what());
    // The pointer form of dynamic_cast gives null for a foreign type, so such an exception is
    // listed twice: as shown and as a fault.
    if (!dynamic_cast<const base::Exception*>(&e))
      faults_.push_back("shown outside the exception family (" + std::string(typeid(e).name()) +
                        "): " + e.what());
  }
  std::vector<std::string> shown;

 private:
  std::vector<std::string>& faults_;
};

class EventCounter : public platform::TraceSink {
 public:
  explicit EventCounter(std::map<std::string, int>& counts) : counts_(counts) {
    // The destructor sets the sink to null rather than back to an earlier one, so two counters
    // must not overlap.
    platform::SetTraceSink(this);
  }
  ~EventCounter() override { platform::SetTraceSink(nullptr); }
  void Write(std::string_view event, platform::TraceFields) override {
    ++counts_[std::string(event)];
  }

 private:
  std::map<std::string, int>& counts_;
};

// After the window is gone the runtime folder is empty and the case folder holds the package
// alone, besides the preferences store.
void CheckFiles(const testhelpers::TempDirs& dirs, const std::string& packagePath,
                std::vector<std::string>& faults) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(dirs.Root(), error); it != fs::end(it);
       it.increment(error)) {
    const std::string path = it->path().string();
    // Position 0 makes rfind a starts-with test, so the whole preferences tree is skipped.
    if (path.rfind(dirs.ConfigHome(), 0) == 0) continue;
    // The runtime folder itself may remain, but an entry inside it has a longer path and is
    // reported.
    const bool expectedDir =
        it->is_directory() && (path == dirs.SystemDir() || path == dirs.ConfigHome());
    if (path != packagePath && !expectedDir) faults.push_back("file left behind: " + path);
  }
}

void WritePreferences(const testhelpers::TempDirs& dirs, const HostileEnvironment& environment) {
  if (environment.preferences.empty() && !environment.preferencesFile) return;
  package::TRegistry registry;
  // The caller's try block has not begun here, so a failed set-up reaches the test instead of
  // being listed as a fault.
  if (!registry.OpenKey(package::PrefsKeyPathOf("Hostile"), true))
    throw std::runtime_error("no preferences key");
  for (const auto& [name, value] : environment.preferences) registry.WriteInteger(name, value);
  if (environment.preferencesFile)
    testhelpers::WriteFileBytes(
        dirs.ConfigHome() + "/screensaver/registry/Software/ScreenSaver/Hostile.reg",
        testhelpers::BytesOf(*environment.preferencesFile));
}

}  // namespace

HostileOutcome RunHostileCase(const std::string& name, const HostilePackage& package,
                              const HostileEnvironment& environment) {
  HostileOutcome outcome;
  const CaseGuard guard(name);
  {
    testhelpers::TempDirs dirs;
    const std::string path = dirs.Path("Hostile.scr");
    testhelpers::WriteFileBytes(path, package.Build());
    WritePreferences(dirs, environment);
    RecordingApplication application({environment.screenWidth, environment.screenHeight},
                                     outcome.faults);
    application.SetDisplayColors(environment.displayColors);
    application.SetTitleFromPath(path);
    // CreateSaverForm is handed no path, so the module name must point at the package before the
    // form is created.
    platform::SetModuleFileName(path);
    platform::sim::SimMediaDevices devices;
    platform::MediaDevicesScope media(devices);
    const EventCounter counter(outcome.events);
    try {
      // Declared inside the try block, so the owner is destroyed on both paths before the files
      // are checked.
      base::TComponent forms(nullptr);
      framework::TScrForm& form = CreateSaverForm(forms);
      auto& saverForm = dynamic_cast<saver::TSaverForm&>(form);
      if (environment.bgPicturesPixelLimit) saverForm.BgPicturesPixelLimit = *environment.bgPicturesPixelLimit;
      if (environment.overlayPixelLimit) saverForm.OverlayPixelLimit = *environment.overlayPixelLimit;
      if (environment.scannedPixelLimit) saverForm.ScannedPixelLimit = *environment.scannedPixelLimit;
      form.Show();
      application.Clock().AdvanceTo(kRunMilliseconds);
      // Read while the window still exists; after an escaped exception the count stays 0.
      outcome.framesShown = dynamic_cast<platform::sim::SimWindow&>(form.Window()).PresentCount();
    } catch (const std::exception& e) {
      outcome.faults.push_back(std::string("escaped: ") + e.what());
    }
    platform::SetModuleFileName("");
    outcome.shown = application.shown;
    CheckFiles(dirs, path, outcome.faults);
  }
  // The shift turns bytes into whole MiB, rounded down: a peak one byte over the limit is reported
  // as 512 MiB.
  if (PeakHeapBytes() > kCaseHeapLimit)
    outcome.faults.push_back("heap peak of " + std::to_string(PeakHeapBytes() >> 20) + " MiB");
  return outcome;
}

}  // namespace robust_tests
