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
// (in either case). Returns 0.
int RunModes(platform::Application& application, platform::MediaDevices& media,
             const std::vector<std::string>& arguments);

}  // namespace app
