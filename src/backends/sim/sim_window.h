#pragma once
// Off-screen windows of deterministic runs: a window keeps the last frame presented to it, its
// video panel the last picture presented to that, and Screen() composes what a monitor would
// show.
#include <utility>

#include "gfx/bitmap.h"
#include "platform/window.h"

namespace platform::sim {

class SimPanel : public Panel {
public:
  void SetBounds(const TRect& bounds) override { bounds_ = bounds; }
  TRect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Visible() const override { return visible_; }
  void Present(const gfx::TBitmap& picture) override {
    picture_ = picture;
    waiting_ = drawnIntoFrames_;
  }
  bool TakeWaitingPicture() override { return std::exchange(waiting_, false); }
  void SetCursorHidden(bool hidden) override { cursorHidden_ = hidden; }

  const gfx::TBitmap& Picture() const { return picture_; }
  bool CursorHidden() const { return cursorHidden_; }
  // By default the window's Screen() shows the panel as it is now. A panel drawn into the
  // frames instead (as a window over a display server may draw it) shows as the frames last
  // covered it, and each picture waits for a frame.
  void SetDrawnIntoFrames(bool drawn) { drawnIntoFrames_ = drawn; }
  bool DrawnIntoFrames() const { return drawnIntoFrames_; }

private:
  TRect bounds_;
  bool visible_ = false;
  bool cursorHidden_ = false;
  bool drawnIntoFrames_ = false;
  bool waiting_ = false;
  gfx::TBitmap picture_;
};

class SimWindow : public Window {
public:
  // A window of at least 1 x 1 pixels, black until something is presented.
  SimWindow(int width, int height);

  int Width() const override { return frame_.Width(); }
  int Height() const override { return frame_.Height(); }
  void Show() override { visible_ = true; }
  void Hide() override { visible_ = false; }
  using Window::Present;
  void Present(const gfx::TBitmap& frame, std::span<const TRect> rects) override;
  void SetCursorHidden(bool hidden) override { cursorHidden_ = hidden; }
  Panel& VideoPanel() override { return panel_; }

  // What a host window does to the window inside it: taking a new size (at least 1 x 1; the
  // window turns black at that size and reports it), and going away.
  void ResizeHost(int width, int height);
  void DestroyHost();
  // What uncovering part of a window that keeps no copy of its frames does: the area turns black
  // and the window asks its owner to present it again.
  void Expose(const TRect& area);

  bool Visible() const { return visible_; }
  bool CursorHidden() const { return cursorHidden_; }
  // Presents that showed something.
  int PresentCount() const { return presentCount_; }
  const gfx::TBitmap& Frame() const { return frame_; }
  const SimPanel& SimVideoPanel() const { return panel_; }
  SimPanel& SimVideoPanel() { return panel_; }

  // The last frame with the visible video panel over it: the panel black, its picture at the
  // panel's top-left, both clipped to the panel and the window.
  gfx::TBitmap Screen() const;

private:
  void SetBlack(int width, int height);
  // Draws the visible panel into the bitmap's part inside the area, as Screen() shows it.
  void DrawPanel(gfx::TBitmap& bitmap, const TRect& area) const;

  gfx::TBitmap frame_;
  SimPanel panel_;
  bool visible_ = false;
  bool cursorHidden_ = false;
  int presentCount_ = 0;
};

}  // namespace platform::sim
