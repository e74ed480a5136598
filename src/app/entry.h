#pragma once
// The program entry: the single-instance rule of the full-screen mode, the three forms, the
// main loop. Always returns 0 once the application exists.
#include "app/options.h"

namespace app {

int RunEntry(int& argc, char** argv, const EngineOptions& options);

}  // namespace app
