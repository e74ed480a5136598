#pragma once
// --render: the full-screen saver on the simulated platform, written out frame by frame.
#include <functional>
#include <string_view>

#include "app/render_options.h"
#include "framework/scrform.h"
#include "gfx/bitmap.h"
#include "platform/trace.h"

namespace app {

// Whether the command line asks for a --render run.
bool IsRenderCommand(int argc, char** argv);

// The whole --render command: parses, runs, reports. 0 when the run completed without the saver
// showing an error; 3 when it completed but showed errors (they are on standard error); 2 for a
// bad command line; 1 when the package cannot be read or a frame cannot be written.
int RunRender(int argc, char** argv);

using TFormFactory = std::function<framework::TScrForm&(base::TComponent& owner)>;

// What a run does with the screen at each requested time; false ends the run there.
using TFrameSink = std::function<bool(platform::Millis time, const gfx::TBitmap& screen)>;
// The run's events as they happen, with the virtual time they happen at (in place of a trace
// file).
using TEventSink = std::function<void(platform::Millis time, std::string_view event, platform::TraceFields fields)>;

// Shows the form made by the factory at virtual time 0 and hands the screen to the sink at each
// of the options' times; returns the number of errors the saver showed. Raises
// std::runtime_error (one line) when the package or the trace file cannot be used, and what
// the sink raises.
int RunFrames(const TRenderOptions& options, const TFormFactory& createForm, const TFrameSink& frame,
              const TEventSink& events = {});

// RunFrames writing each frame as a PNG file into the options' folder.
int RenderFrames(const TRenderOptions& options, const TFormFactory& createForm);

// DIR/frame-0001000.png for 1000 ms.
std::string FramePath(const std::string& dir, platform::Millis time);

}  // namespace app
