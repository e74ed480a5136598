/*
 * Answers the program's own path, with a set path standing in for RunningProgramPath until an
 * empty one clears it.
 */
#include "platform/files.h"

#include <optional>

namespace platform {
namespace {

std::optional<std::string> moduleOverride;

}  // namespace

std::string ModuleFileName() { return moduleOverride ? *moduleOverride : RunningProgramPath(); }

void SetModuleFileName(const std::string& path) {
  if (path.empty())
    moduleOverride.reset();
  else
    moduleOverride = path;
}

}  // namespace platform
