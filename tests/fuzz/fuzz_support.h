#pragma once
// What the harnesses share: one private runtime folder and preferences store for the whole run,
// and a program file carrying the input as its package.
#include <cstddef>
#include <cstdint>
#include <string>

#include "helpers/temp_dirs.h"

namespace fuzz {

// Made at the first call (SCREENSAVER_SYSTEM_DIR and SCREENSAVER_CONFIG_HOME point into it),
// removed when the fuzzer exits.
const testhelpers::TempDirs& Dirs();

// Writes <Dirs>/<name>: a program image up to the index block at 620000, then the input (the
// index block, items and settings). Returns the path.
std::string WriteProgramFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
