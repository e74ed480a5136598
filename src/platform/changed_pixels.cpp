#include "platform/changed_pixels.h"

#include <algorithm>

#include "platform/trace.h"

namespace platform {

ChangeCountingWindow::ChangeCountingWindow(std::unique_ptr<Window> window)
    : window_(std::move(window)), panel_(*this, window_->VideoPanel()) {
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
  FitShadows();
  const TRect bounds = gfx::Intersect({0, 0, frame.Width(), frame.Height()}, {0, 0, width_, height_});
  for (const TRect& rect : rects) {
    const TRect r = gfx::Intersect(gfx::Normalized(rect), bounds);
    if (r.IsEmpty()) continue;
    presented_ += std::int64_t{r.Width()} * r.Height();
    for (int y = r.Top; y < r.Bottom; ++y) {
      const gfx::Pixel* row = frame.Bits() + std::size_t(y) * frame.Width();
      std::copy(row + r.Left, row + r.Right, held_.begin() + std::ptrdiff_t(y) * width_ + r.Left);
    }
    Recompose(r);
  }
  TraceTotals();
}

void ChangeCountingWindow::FitShadows() {
  if (width_ == window_->Width() && height_ == window_->Height()) return;
  width_ = std::max(window_->Width(), 0);
  height_ = std::max(window_->Height(), 0);
  held_.assign(std::size_t(width_) * height_, gfx::kBlackPixel);
  screen_.assign(held_.size(), gfx::kBlackPixel);
}

void ChangeCountingWindow::Recompose(const TRect& area) {
  const TRect r = gfx::Intersect(gfx::Normalized(area), {0, 0, width_, height_});
  const TRect video = panel_.Visible() ? gfx::Intersect(gfx::Normalized(panel_.Bounds()), r) : TRect{};
  for (int y = r.Top; y < r.Bottom; ++y) {
    gfx::Pixel* screen = screen_.data() + std::size_t(y) * width_;
    const gfx::Pixel* held = held_.data() + std::size_t(y) * width_;
    const bool panelRow = !video.IsEmpty() && y >= video.Top && y < video.Bottom;
    const int panelLeft = panelRow ? video.Left : r.Right, panelRight = panelRow ? video.Right : r.Right;
    for (int x = r.Left; x < r.Right; ++x) {
      const bool underPanel = x >= panelLeft && x < panelRight;
      const gfx::Pixel shown = (underPanel ? panel_.At(x, y) : held[x]) & gfx::kPixelMask;
      changed_ += shown != screen[x];
      screen[x] = shown;
    }
  }
}

void ChangeCountingWindow::TraceTotals() const {
  Trace("changed-pixels", {{"changed", changed_}, {"presented", presented_}});
}

void ChangeCountingWindow::CountingPanel::SetBounds(const TRect& bounds) {
  const TRect old = panel_.Bounds();
  panel_.SetBounds(bounds);
  if (!panel_.Visible()) return;
  owner_.FitShadows();
  owner_.Recompose(old);
  owner_.Recompose(bounds);
  owner_.TraceTotals();
}

void ChangeCountingWindow::CountingPanel::SetVisible(bool visible) {
  panel_.SetVisible(visible);
  owner_.FitShadows();
  owner_.Recompose(panel_.Bounds());
  owner_.TraceTotals();
}

void ChangeCountingWindow::CountingPanel::Present(const gfx::TBitmap& picture) {
  panel_.Present(picture);
  picture_ = picture;
  if (!panel_.Visible()) return;
  owner_.FitShadows();
  const TRect shown = gfx::Intersect(gfx::Normalized(panel_.Bounds()), {0, 0, owner_.width_, owner_.height_});
  if (!shown.IsEmpty()) owner_.presented_ += std::int64_t{shown.Width()} * shown.Height();
  owner_.Recompose(panel_.Bounds());
  owner_.TraceTotals();
}

gfx::Pixel ChangeCountingWindow::CountingPanel::At(int x, int y) const {
  const TRect bounds = gfx::Normalized(panel_.Bounds());
  const int px = x - bounds.Left, py = y - bounds.Top;
  if (px >= picture_.Width() || py >= picture_.Height()) return gfx::kBlackPixel;
  return picture_.Bits()[std::size_t(py) * picture_.Width() + px];
}

}  // namespace platform
