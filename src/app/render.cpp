#include "app/render.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/program_name.h"
#include "app/trace_file.h"
#include "backends/media/av_decoders.h"
#include "backends/sim/png.h"
#include "backends/sim/sim_application.h"
#include "backends/sim/sim_media.h"
#include "base/exceptions.h"
#include "gfx/damage.h"
#include "platform/files.h"
#include "saver/saver_factory.h"

namespace app {
namespace {

// The run completed, but the saver showed errors on the way.
constexpr int kExitSaverErrors = 3;

std::runtime_error Failure(const std::string& what, const std::string& path) {
  return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// A package that exists and can be read at all; what is inside is the saver's business.
void CheckPackage(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw Failure("cannot read the package", path);
  std::fclose(file);
  if (!platform::FileExists(path)) throw std::runtime_error("cannot read the package " + path + ": not a file");
}

void MakeOutputDir(const std::string& dir) {
  if (!platform::MakeDir(dir)) throw Failure("cannot make the frame folder", dir);
}

// Hands each event of the run to the event sink, with the virtual time, while the scope lasts
// (an empty sink gets nothing and installs nothing).
class EventForwarder : public platform::TraceSink {
public:
  EventForwarder(const TEventSink& events, platform::sim::VirtualLoop& clock) : events_(events), clock_(clock) {
    if (events_) platform::SetTraceSink(this);
  }
  ~EventForwarder() override {
    if (events_) platform::SetTraceSink(nullptr);
  }
  EventForwarder(const EventForwarder&) = delete;
  EventForwarder& operator=(const EventForwarder&) = delete;
  void Write(std::string_view event, platform::TraceFields fields) override { events_(clock_.Now(), event, fields); }

private:
  const TEventSink& events_;
  platform::sim::VirtualLoop& clock_;
};

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

}  // namespace

bool IsRenderCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--render") == 0) return true;
  return false;
}

std::string FramePath(const std::string& dir, platform::Millis time) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%07lld.png", static_cast<long long>(time));
  return dir + name;
}

int RunFrames(const TRenderOptions& options, const TFormFactory& createForm, const TFrameSink& frame,
              const TEventSink& events) {
  CheckPackage(options.PackagePath);
  // Renders by one user may run side by side; each copies the package to a folder of its own.
  platform::TPrivateSystemDir runDir;

  platform::sim::SimApplication application(options.Size);
  application.SetTitleFromPath(options.PackagePath);
  platform::SetModuleFileName(options.PackagePath);
  TraceFile trace(events ? std::string() : options.TracePath, [&application] { return application.Clock().Now(); });
  const EventForwarder forwarder(events, application.Clock());
  platform::sim::SimMediaDevices mediaDevices;
  platform::MediaDevicesScope media(mediaDevices);
  const gfx::TDamageTrackingScope damageTracking(!options.FullRedraw);

  // The form's clean-up runs however the run ends, before the application goes.
  base::TComponent forms(nullptr);
  framework::TScrForm& form = createForm(forms);
  form.Show();
  auto& window = dynamic_cast<platform::sim::SimWindow&>(form.Window());
  for (platform::Millis time : options.Times) {
    // The saver ended itself: there is nothing more to show.
    if (!application.Clock().AdvanceTo(time) || !frame(time, window.Screen())) break;
  }
  return int(application.ShownErrors().size());
}

int RenderFrames(const TRenderOptions& options, const TFormFactory& createForm) {
  CheckPackage(options.PackagePath);
  MakeOutputDir(options.OutputDir);
  return RunFrames(options, createForm, [&](platform::Millis time, const gfx::TBitmap& screen) {
    platform::sim::WritePng(screen, FramePath(options.OutputDir, time));
    return true;
  });
}

int RunRender(int argc, char** argv) {
  // Only the saver's own messages reach standard error.
  platform::media::QuietDecodingLibrary();
  try {
    const TRenderOptions options = ParseRenderOptions(Arguments(argc, argv));
    if (options.Help) {
      std::fputs(kRenderUsage, stdout);
      return 0;
    }
    return RenderFrames(options, CreateSaverForm) == 0 ? 0 : kExitSaverErrors;
  } catch (const ERenderUsage& e) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(argv[0]).c_str(), e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(argv[0]).c_str(), e.what());
    return 1;
  }
}

}  // namespace app
