#pragma once
// Two monitors side by side on one X display: a nested X server (Xephyr) of two heads joined by
// Xinerama, inside a private Xvfb. The nested server's RandR knows one output only, so the
// second head is also made a RandR monitor, as a real second monitor is: the toolkit finds its
// screens there, a host daemon finds the heads through Xinerama. Xlib's header stays out.
#include <string>

#include "e2e/xvfb_display.h"
#include "gfx/bitmap.h"

namespace e2e {

inline constexpr const char* kXephyr = "/usr/bin/Xephyr";

class TwoHeadServer {
public:
  // Each head is kHeadWidth x kHeadHeight, the second right of the first.
  static constexpr int kHeadWidth = 640;
  static constexpr int kHeadHeight = 480;

  TwoHeadServer();

  const std::string& Name() const { return inner_.Name(); }
  // The test's own connection; null when a server did not start or the heads were not set up.
  Display* X() const { return ready_ ? inner_.X() : nullptr; }
  // What the head (0 or 1) shows; empty when the screen cannot be read.
  gfx::TBitmap CaptureHead(int head) const;

private:
  XvfbServer outer_;
  XvfbServer inner_;
  bool ready_ = false;
};

}  // namespace e2e
