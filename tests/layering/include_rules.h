#pragma once
// The layering rule of src/: each layer includes only its own headers and those of the layers
// below it, and each outside library's headers appear only in the one place that wraps it.
#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// One line per include that breaks the rule, "src/gfx/paint.cpp:3: ..." saying what it may
// include instead; also one for every file outside the declared layers.
std::vector<std::string> LayeringViolations(const std::filesystem::path& srcRoot);

}  // namespace layering
