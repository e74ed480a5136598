#pragma once
#include <string>

namespace app {

// The name of the program that ran, for its error lines: the last part of argv[0], so a saver
// file names itself rather than the engine it was made from.
std::string ProgramName(const char* argv0);

}  // namespace app
