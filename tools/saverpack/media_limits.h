#pragma once
// What this build's media support leaves out, said at the end of --help.

namespace saverpack {

// Lines of text ending in a newline; empty where nothing is left out.
extern const char* const kMediaLimits;

}  // namespace saverpack
