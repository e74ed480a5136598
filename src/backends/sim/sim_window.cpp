/*
 * Keeps a window's picture in memory and composes the video panel over it. Present copies the
 * changed rectangles into the stored frame; depending on the panel's mode, the panel is painted
 * into that frame during Present or onto a copy when Screen() is called. Copies and fills go
 * through Clip first, because the row loops index pixels without checking bounds themselves.
 */
#include "backends/sim/sim_window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::sim {
namespace {

// The part of the rectangle inside a bitmap of the given size, in 64 bits so that no bound
// from outside can overflow.
struct TSpan {
  // Right and bottom are exclusive.
  int left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
};

// With a width of 40, bounds -10 to 50 become 0 to 40; a rectangle wholly to the right becomes 40
// to 40, which is empty.
TSpan Clip(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, int width,
           int height) {
  return {int(std::clamp<std::int64_t>(left, 0, width)), int(std::clamp<std::int64_t>(top, 0, height)),
          int(std::clamp<std::int64_t>(right, 0, width)), int(std::clamp<std::int64_t>(bottom, 0, height))};
}

// Copies the source, placed with its top-left at (left, top), into the destination, clipped to
// the clip rectangle and the destination.
void CopyClipped(const gfx::TBitmap& source, gfx::TBitmap& dest, int left, int top, const TRect& clip) {
  const TSpan span = Clip(std::max<std::int64_t>(clip.Left, left), std::max<std::int64_t>(clip.Top, top),
                          std::min<std::int64_t>(clip.Right, std::int64_t{left} + source.Width()),
                          std::min<std::int64_t>(clip.Bottom, std::int64_t{top} + source.Height()),
                          dest.Width(), dest.Height());
  if (span.Empty()) return;
  // Placement is subtracted to find the source pixel: with left 100 and span.left 110, copying
  // starts at source column 10.
  for (int y = span.top; y < span.bottom; ++y)
    std::memcpy(dest.Scanline(y) + span.left, source.Scanline(y - top) + (span.left - left),
                std::size_t(span.right - span.left) * sizeof(gfx::Pixel));
}

void FillClipped(gfx::TBitmap& dest, const TRect& rect, gfx::Pixel pixel) {
  const TSpan span = Clip(rect.Left, rect.Top, rect.Right, rect.Bottom, dest.Width(), dest.Height());
  if (span.Empty()) return;
  for (int y = span.top; y < span.bottom; ++y)
    std::fill(dest.Scanline(y) + span.left, dest.Scanline(y) + span.right, pixel);
}

}  // namespace

SimWindow::SimWindow(int width, int height) { SetBlack(width, height); }

void SimWindow::SetBlack(int width, int height) {
  frame_ = gfx::TBitmap(std::max(width, 1), std::max(height, 1));
  FillClipped(frame_, {0, 0, frame_.Width(), frame_.Height()}, gfx::kBlackPixel);
}

void SimWindow::ResizeHost(int width, int height) {
  // The new frame is in place before the callback, so a handler that presents at once draws at the
  // new size.
  SetBlack(width, height);
  if (OnResize) OnResize(frame_.Width(), frame_.Height());
}

void SimWindow::Expose(const TRect& area) {
  FillClipped(frame_, area, gfx::kBlackPixel);
  if (OnExpose) OnExpose(area);
}

void SimWindow::DestroyHost() {
  if (OnHostGone) OnHostGone();
}

void SimWindow::Present(const gfx::TBitmap& frame, std::span<const TRect> rects) {
  if (rects.empty()) return;
  ++presentCount_;
  for (const TRect& rect : rects) {
    // The same coordinates index both bitmaps, so the incoming frame limits the span too: a
    // 640-wide frame in an 800-wide window stops at 640.
    const TSpan span = Clip(rect.Left, rect.Top, std::min(rect.Right, frame.Width()),
                            std::min(rect.Bottom, frame.Height()), frame_.Width(), frame_.Height());
    if (span.Empty()) continue;
    for (int y = span.top; y < span.bottom; ++y)
      std::copy(frame.Scanline(y) + span.left, frame.Scanline(y) + span.right, frame_.Scanline(y) + span.left);
    // The copy has just overwritten the panel's pixels here, so the panel is painted again within
    // this rectangle.
    if (panel_.DrawnIntoFrames()) DrawPanel(frame_, rect);
  }
}

gfx::TBitmap SimWindow::Screen() const {
  gfx::TBitmap screen = frame_;
  // A panel drawn into frames is already part of frame_ as of the last presents.
  if (!panel_.DrawnIntoFrames()) DrawPanel(screen, {0, 0, screen.Width(), screen.Height()});
  return screen;
}

void SimWindow::DrawPanel(gfx::TBitmap& bitmap, const TRect& area) const {
  if (!panel_.Visible()) return;
  const TRect part = gfx::Intersect(gfx::Normalized(area), panel_.Bounds());
  if (part.IsEmpty()) return;
  // Black goes first because the picture may be smaller than the panel.
  FillClipped(bitmap, part, gfx::kBlackPixel);
  CopyClipped(panel_.Picture(), bitmap, panel_.Bounds().Left, panel_.Bounds().Top, part);
}

}  // namespace platform::sim
