#pragma once
// The per-user runtime directory itself, also while a run's private folder stands in for it as
// the system directory: named locks live there, where every run of the user finds them.
#include <string>

namespace platform::posix {

// Checked and created as SystemDir is; throws EFOpenError the same way.
std::string UserRuntimeDir();

}  // namespace platform::posix
