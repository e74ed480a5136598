#pragma once
// A platform window that shows composed frames. The saver window presents the parts of
// FrameBitmap that changed since the last frame; a child panel over it shows the video.
#include <functional>
#include <span>

#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace platform {

using TRect = gfx::TRect;

class Panel {
public:
  virtual ~Panel() = default;
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual TRect Bounds() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  // Shows a picture in the panel, drawn at the panel's top-left, clipped to it.
  virtual void Present(const gfx::TBitmap& picture) = 0;
  // True once for each picture that waits for the window's next frame over the panel: a panel
  // drawn into its window's frames shows its pictures, places and visibility with the frames
  // that cover them. A panel that shows them itself never waits.
  virtual bool TakeWaitingPicture() = 0;
  virtual void SetCursorHidden(bool hidden) = 0;
};

// Where a saver window shows the saver: over the screen (the one full-screen saver), inside a
// host daemon's window of about a screen's size (one of the several runs a host may start, one a
// monitor), or scaled down in a host's window much smaller than its screen (a preview).
enum class TShowing { Screen, HostWindow, HostPreview };

class Window {
public:
  virtual ~Window() = default;

  virtual TShowing Showing() const { return TShowing::Screen; }

  // Device pixels of the frames it shows (a host preview's are its screen's, shown scaled).
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Copies the rectangles of the frame to the same places on the screen, all at once, clipped
  // to the frame and the window; the rest of the window keeps what it showed. An empty list
  // shows nothing. The video panel stays over whatever is shown (see Panel::TakeWaitingPicture).
  virtual void Present(const gfx::TBitmap& frame, std::span<const TRect> rects) = 0;
  // The whole frame, drawn at the window's top-left.
  void Present(const gfx::TBitmap& frame) {
    const TRect all{0, 0, frame.Width(), frame.Height()};
    Present(frame, {&all, 1});
  }
  // A bitmap for composing frames in. Where the window can show its pixels where they are
  // (memory shared with the display), a frame composed in it reaches the screen with one copy
  // less, and the window draws the video panel over the parts it presents there; elsewhere, and
  // for a second call, it is an ordinary white bitmap. It must not outlive the window.
  virtual gfx::TBitmap FrameSurface(int width, int height) { return gfx::TBitmap(width, height); }
  virtual void SetCursorHidden(bool hidden) = 0;

  // The child panel for the video window.
  virtual Panel& VideoPanel() = 0;

  // User input that ends a full-screen saver: a key, a mouse button, loss of activation. Not
  // raised for a host daemon's window.
  std::function<void()> OnEndInput;
  // Mouse positions over a full-screen saver, in device pixels: the framework ends the saver
  // once the mouse has moved beyond its threshold. Not raised for a host daemon's window.
  std::function<void(int x, int y)> OnMouseMove;
  // A window inside a host window follows the host's size; this reports the new size, in
  // device pixels, once the window has taken it. What it showed before is gone.
  std::function<void(int width, int height)> OnResize;
  // Part of the window lost what it showed (uncovered, say): the owner presents that area
  // again. A window that keeps a copy of its frames repaints from it and never asks; one that
  // keeps none shows the area black while no handler is set.
  std::function<void(const TRect& area)> OnExpose;
  // The host window the window was drawing into no longer exists; nothing more can be shown.
  std::function<void()> OnHostGone;
};

}  // namespace platform
