#pragma once
// --render: the full-screen saver on the simulated platform, written out frame by frame.
#include <functional>

#include "app/render_options.h"
#include "framework/scrform.h"

namespace app {

// Whether the command line asks for a --render run.
bool IsRenderCommand(int argc, char** argv);

// The whole --render command: parses, runs, reports. 0 when the run completed without the saver
// showing an error; 3 when it completed but showed errors (they are on standard error); 2 for a
// bad command line; 1 when the package cannot be read or a frame cannot be written.
int RunRender(int argc, char** argv);

using TFormFactory = std::function<framework::TScrForm&(base::TComponent& owner)>;

// Shows the form made by the factory at virtual time 0 and writes a frame at each time; returns
// the number of errors the saver showed. Raises std::runtime_error (one line) when the package,
// the folder or the trace file cannot be used, and the file errors of the frames.
int RenderFrames(const TRenderOptions& options, const TFormFactory& createForm);

// DIR/frame-0001000.png for 1000 ms.
std::string FramePath(const std::string& dir, platform::Millis time);

}  // namespace app
