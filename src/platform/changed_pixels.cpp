/*
 * Wraps a window and tallies how many presented pixels differ from a remembered copy of the
 * screen. Each Present forwards the frame, fits the copy to the window's size, then clips and
 * compares every rectangle, updating the copy as it goes. The panel wrapper remembers its last
 * picture so that the comparison can read video pixels where the panel covers the frame.
 */
#include "platform/changed_pixels.h"

#include <algorithm>

#include "platform/trace.h"

namespace platform {

ChangeCountingWindow::ChangeCountingWindow(std::unique_ptr<Window> window)
    : window_(std::move(window)), panel_(window_->VideoPanel()) {
  // The outer handler is looked up at each call, so it may be assigned or replaced after
  // construction; an empty one is skipped.
  window_->OnEndInput = [this] {
    if (OnEndInput) OnEndInput();
  };
  window_->OnMouseMove = [this](int x, int y) {
    if (OnMouseMove) OnMouseMove(x, y);
  };
  window_->OnResize = [this](int width, int height) {
    if (OnResize) OnResize(width, height);
  };
  window_->OnHostGone = [this] {
    if (OnHostGone) OnHostGone();
  };
}

void ChangeCountingWindow::Present(const gfx::TBitmap& frame, std::span<const TRect> rects) {
  window_->Present(frame, rects);
  FitScreen();
  // Clipping to both frame and window keeps the row indexes in Compare inside both pixel buffers.
  const TRect bounds = gfx::Intersect({0, 0, frame.Width(), frame.Height()}, {0, 0, width_, height_});
  for (const TRect& rect : rects) {
    const TRect r = gfx::Intersect(gfx::Normalized(rect), bounds);
    if (r.IsEmpty()) continue;
    // Overlapping rectangles count twice here, but their shared pixels already match the copy the
    // second time and add nothing to changed_.
    presented_ += std::int64_t{r.Width()} * r.Height();
    Compare(frame, r);
  }
  Trace("changed-pixels", {{"changed", changed_}, {"presented", presented_}});
}

void ChangeCountingWindow::FitScreen() {
  if (width_ == window_->Width() && height_ == window_->Height()) return;
  width_ = std::max(window_->Width(), 0);
  height_ = std::max(window_->Height(), 0);
  screen_.assign(std::size_t(width_) * height_, gfx::kBlackPixel);
}

void ChangeCountingWindow::Compare(const gfx::TBitmap& frame, const TRect& r) {
  const TRect video = panel_.Visible() ? gfx::Intersect(gfx::Normalized(panel_.Bounds()), r) : TRect{};
  for (int y = r.Top; y < r.Bottom; ++y) {
    gfx::Pixel* screen = screen_.data() + std::size_t(y) * width_;
    const gfx::Pixel* shown = frame.Bits() + std::size_t(y) * frame.Width();
    const bool panelRow = !video.IsEmpty() && y >= video.Top && y < video.Bottom;
    // On rows outside the panel both edges equal r.Right, so no x passes the test below. With r
    // spanning 0 to 100 and video 20 to 60, columns 20 to 59 come from the panel.
    const int panelLeft = panelRow ? video.Left : r.Right, panelRight = panelRow ? video.Right : r.Right;
    for (int x = r.Left; x < r.Right; ++x) {
      const bool underPanel = x >= panelLeft && x < panelRight;
      // Masking before both comparison and storing keeps differences in bits outside kPixelMask
      // between frames from counting.
      const gfx::Pixel pixel = (underPanel ? panel_.At(x, y) : shown[x]) & gfx::kPixelMask;
      changed_ += pixel != screen[x];
      screen[x] = pixel;
    }
  }
}

// Nothing is counted here; a new picture enters the totals when a later frame's rectangle covers
// the panel.
void ChangeCountingWindow::CountingPanel::Present(const gfx::TBitmap& picture) {
  panel_.Present(picture);
  picture_ = picture;
}

gfx::Pixel ChangeCountingWindow::CountingPanel::At(int x, int y) const {
  const TRect bounds = gfx::Normalized(panel_.Bounds());
  const int px = x - bounds.Left, py = y - bounds.Top;
  // The picture is not scaled: in a panel 400 wide, a picture 320 wide leaves columns 320 to 399
  // black.
  if (px >= picture_.Width() || py >= picture_.Height()) return gfx::kBlackPixel;
  return picture_.Bits()[std::size_t(py) * picture_.Width() + px];
}

}  // namespace platform
