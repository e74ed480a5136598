#pragma once
// The real program's platform: a Qt application on the main thread, real windows, real worker
// threads. This header is free of Qt so that the entry can create the backend.
#include <memory>

#include "platform/application.h"
#include "platform/placement.h"

namespace platform::qt {

// Creates the toolkit's application object, which takes its own options out of argv. Throws
// base::Exception when there is no display to connect to.
std::unique_ptr<Application> CreateApplication(int& argc, char** argv, SaverPlacement placement);

// Ends the process by the termination signal that ended the run, if one did (after the run
// has cleaned up), so that the host that sent it sees the end it asked for.
void RaiseEndingSignal();

// From now on the toolkit's debug, information and warning messages are dropped.
void QuietToolkitMessages();

}  // namespace platform::qt
