#pragma once
// A saver window that counts what its frames truly change on the screen, for measuring builds:
// it keeps a shadow of what the screen shows (the frame with the video panel over it), compares
// every presented pixel with it, and traces the running totals ("changed-pixels" with "changed"
// and "presented") after each frame. The panel shows with the frames over it, as in a window that
// draws it into them (see Panel::TakeWaitingPicture). Everything else goes to the window it
// wraps.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gfx/bitmap.h"
#include "platform/window.h"

namespace platform {

class ChangeCountingWindow : public Window {
public:
  explicit ChangeCountingWindow(std::unique_ptr<Window> window);

  TShowing Showing() const override { return window_->Showing(); }
  int Width() const override { return window_->Width(); }
  int Height() const override { return window_->Height(); }
  void Show() override { window_->Show(); }
  void Hide() override { window_->Hide(); }
  using Window::Present;
  void Present(const gfx::TBitmap& frame, std::span<const TRect> rects) override;
  gfx::TBitmap FrameSurface(int width, int height) override { return window_->FrameSurface(width, height); }
  void SetCursorHidden(bool hidden) override { window_->SetCursorHidden(hidden); }
  Panel& VideoPanel() override { return panel_; }

  // Pixels of the screen that took another colour, and pixels of the frames' rectangles, since
  // the window was made.
  std::int64_t Changed() const { return changed_; }
  std::int64_t Presented() const { return presented_; }

private:
  class CountingPanel : public Panel {
  public:
    explicit CountingPanel(Panel& panel) : panel_(panel) {}
    void SetBounds(const TRect& bounds) override { panel_.SetBounds(bounds); }
    TRect Bounds() const override { return panel_.Bounds(); }
    void SetVisible(bool visible) override { panel_.SetVisible(visible); }
    bool Visible() const override { return panel_.Visible(); }
    void Present(const gfx::TBitmap& picture) override;
    bool TakeWaitingPicture() override { return panel_.TakeWaitingPicture(); }
    void SetCursorHidden(bool hidden) override { panel_.SetCursorHidden(hidden); }
    // The panel's pixel at a screen position inside its bounds: its picture, else black.
    gfx::Pixel At(int x, int y) const;

  private:
    Panel& panel_;
    gfx::TBitmap picture_;
  };

  // Gives the shadow the window's size; a new size starts from a black screen.
  void FitScreen();
  // Compares the shadow's pixels in the area (inside the frame and the window) with the frame
  // and the visible panel over it, and takes those.
  void Compare(const gfx::TBitmap& frame, const TRect& area);

  std::unique_ptr<Window> window_;
  CountingPanel panel_;
  int width_ = 0, height_ = 0;
  std::vector<gfx::Pixel> screen_;  // what the screen shows
  std::int64_t changed_ = 0;
  std::int64_t presented_ = 0;
};

}  // namespace platform
