#pragma once
// What the backend asks of the X11 server directly: the host windows of screen-saver daemons.
#include <cstdint>
#include <optional>

namespace platform::qt {

struct X11Size {
  int width = 0;
  int height = 0;
};

struct X11Point {
  int x = 0;
  int y = 0;
};

// Whether the application runs on an X11 display.
bool OnX11();
// The size of an X11 window in device pixels; nothing when no such window exists.
std::optional<X11Size> X11WindowSize(std::uint64_t window);
// The middle of an X11 window in the root window's device pixels; nothing when it is gone.
std::optional<X11Point> X11WindowCentre(std::uint64_t window);
std::uint64_t X11RootWindow();
// A broken connection to the X server ends the process by exit(1) without Xlib's own lines:
// the program's exit handler says what happened.
void EndQuietlyWhenTheServerGoes();

}  // namespace platform::qt
