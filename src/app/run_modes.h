#pragma once
// The run modes on an application of any backend: the single-instance rule of the full-screen
// mode, the three forms, the main loop.
#include <string>

#include "platform/application.h"
#include "platform/media.h"

namespace app {

// The command line as one text, program path quoted, for the run-mode dispatcher.
std::string CommandLineOf(int argc, char** argv);

// Installs the application and the media devices for the run. firstParam is the first
// argument (the full-screen saver runs only for "/s" exactly), commandLine the whole command
// line for the run-mode dispatcher. Returns 0.
int RunModes(platform::Application& application, platform::MediaDevices& media,
             const std::string& firstParam, const std::string& commandLine);

}  // namespace app
