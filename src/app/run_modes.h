#pragma once
// The run modes on an application of any backend: the single-instance rule of the full-screen
// mode, the three forms, the main loop.
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/media.h"

namespace app {

// Installs the application and the media devices for the run, which the arguments (those after
// the program's path) choose; the full-screen saver runs only for a first argument of "/s"
// (in either case). Only that saver keeps the single-instance rule and uses the runtime folder itself;
// every other run, a hosted one (inside a host daemon's window) included, keeps its temporary
// files in a folder of its own. A hosted run that cannot start waits for the host to end it.
// Returns 0.
int RunModes(platform::Application& application, platform::MediaDevices& media,
             const std::vector<std::string>& arguments, bool hosted = false);

}  // namespace app
