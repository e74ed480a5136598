#pragma once
// Where the full-screen saver window goes, as the command line says: over the primary screen,
// or inside a window that a host screen-saver daemon gives (its root window included).
#include <cstdint>

namespace platform {

struct SaverPlacement {
  enum class Kind { Screen, HostWindow, RootWindow };
  Kind kind = Kind::Screen;
  std::uint64_t window = 0;  // for HostWindow
};

}  // namespace platform
