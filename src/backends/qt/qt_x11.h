#pragma once
// What the backend asks of the X11 server directly: the host windows of screen-saver daemons,
// and images shared with the server.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "gfx/color.h"
#include "gfx/rect.h"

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

// An image in memory that the program shares with the X server: the server shows its pixels in
// a window by reading them there, so showing them costs the program no copy.
class X11SharedImage {
public:
  // Nothing where the server cannot share memory with the program (it runs on another machine
  // or lacks the extension) or does not show the window's pixels as 0x00RRGGBB words.
  static std::unique_ptr<X11SharedImage> Create(std::uint64_t window, int width, int height);
  ~X11SharedImage();
  X11SharedImage(const X11SharedImage&) = delete;
  X11SharedImage& operator=(const X11SharedImage&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows top down without padding; black at first.
  gfx::Pixel* Bits() { return bits_; }
  // Shows the rectangles, clipped to the image, at the same places in the window, and returns
  // once the server has read them, so the pixels may change again.
  void Show(std::span<const gfx::TRect> rects);

private:
  struct Server;
  X11SharedImage(std::unique_ptr<Server> server, gfx::Pixel* bits, int width, int height);

  std::unique_ptr<Server> server_;
  gfx::Pixel* bits_;
  int width_, height_;
};

}  // namespace platform::qt
