#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/paint.h"
#include "gfx/scratch.h"

namespace gfx {
namespace {

// Which pixels the fill has reached, one bit a pixel, rows padded to whole words.
class Visited {
public:
  // Covers area, or nothing when the fill needs no map.
  Visited(std::vector<std::uint64_t>& bits, const TRect& area, bool needed)
      : left_(area.Left), top_(area.Top),
        words_(needed ? (static_cast<std::size_t>(area.Width()) + 63) / 64 : 0), bits_(bits) {
    bits_.assign(needed ? words_ * static_cast<std::size_t>(area.Height()) : 0, 0);
  }
  bool Test(int x, int y) const {
    x -= left_;
    return (bits_[Word(y) + x / 64] >> (x % 64)) & 1;
  }
  void Mark(int y, int left, int right) {
    for (int x = left - left_; x < right - left_; ++x) bits_[Word(y) + x / 64] |= std::uint64_t{1} << (x % 64);
  }

private:
  std::size_t Word(int y) const { return static_cast<std::size_t>(y - top_) * words_; }

  int left_, top_;
  std::size_t words_;
  std::vector<std::uint64_t>& bits_;
};

// The pieces of rows a fill may reach: the bitmap's, or those of a region on it, and the box
// that holds them.
class TFillBounds {
public:
  TFillBounds(const TBitmap& target, const TRowRegion* region) : region_(region) {
    box_ = {0, 0, target.Width(), target.Height()};
    if (!region_) return;
    TRect held{box_.Right, std::max(region->Top, 0), 0, std::min(region->Bottom(), box_.Bottom)};
    for (int row = held.Top; row < held.Bottom; ++row) {
      const TRowPiece piece = At(row);
      if (piece.Empty()) continue;
      held.Left = std::min(held.Left, piece.Left);
      held.Right = std::max(held.Right, piece.Right);
    }
    box_ = held.IsEmpty() ? TRect{} : held;
  }
  const TRect& Box() const { return box_; }
  // Empty outside the bitmap.
  TRowPiece At(int y) const {
    if (!region_) return y < box_.Top || y >= box_.Bottom ? TRowPiece{} : TRowPiece{box_.Left, box_.Right};
    const TRowPiece piece = region_->At(y);
    return {std::max(piece.Left, 0), std::min(piece.Right, box_.Right)};
  }

private:
  const TRowRegion* region_;
  TRect box_;
};

// Span fill with an explicit stack: each popped segment is scanned once, the runs found in it are
// painted at once, and only the parts of the neighbouring rows that can hold new pixels are
// pushed. When the brush paints exactly the border colour, painted pixels stop the fill by
// themselves; otherwise a visited map tells them apart from pixels that only look alike.
void Fill(TBitmap& target, const TBrush& brushSpec, int x, int y, TColor border, const TFillBounds& bounds) {
  const TRect& box = bounds.Box();
  if (y < box.Top || y >= box.Bottom) return;
  const TRowPiece seedRow = bounds.At(y);
  if (x < seedRow.Left || x >= seedRow.Right) return;
  const Pixel borderPixel = PixelFromColor(border);
  const TPattern brush(brushSpec);
  const bool paintsBorder = brush.Uniform(borderPixel);
  TScratch& scratch = Scratch();
  Visited visited(scratch.visited, box, !paintsBorder);
  const auto inside = [&](const Pixel* row, int px, int py) {
    return row[px] != borderPixel && (paintsBorder || !visited.Test(px, py));
  };
  // The first pixel from px on that stops the run (or end).
  const auto runEnd = [&](const Pixel* row, int px, int py, int end) {
    if (paintsBorder) return static_cast<int>(std::find(row + px, row + end, borderPixel) - row);
    while (px < end && inside(row, px, py)) ++px;
    return px;
  };
  const auto fill = [&](int py, int left, int right) {
    if (!paintsBorder) visited.Mark(py, left, right);
    PaintSpan(target, py, left, right, PATCOPY, brush);
  };

  // A seed of the border colour fills nothing, not even the rows beside it.
  if (!inside(target.Scanline(y), x, y)) return;

  std::vector<TFillSegment>& stack = scratch.segments;
  stack.clear();
  stack.reserve(2 * static_cast<std::size_t>(box.Height()) + 16);  // what most fills need; deeper ones grow
  stack.push_back({x, x, y, 1});
  stack.push_back({x, x, y - 1, -1});
  while (!stack.empty()) {
    auto [x1, x2, sy, dy] = stack.back();
    stack.pop_back();
    if (sy < box.Top || sy >= box.Bottom) continue;
    const TRowPiece piece = bounds.At(sy);
    x1 = std::max(x1, piece.Left);
    x2 = std::min(x2, piece.Right - 1);
    if (x1 > x2) continue;
    const Pixel* row = target.Scanline(sy);
    int start = x1;
    if (inside(row, start, sy)) {
      while (start > piece.Left && inside(row, start - 1, sy)) --start;
      if (start < x1) stack.push_back({start, x1 - 1, sy - dy, -dy});
    }
    while (x1 <= x2) {
      x1 = runEnd(row, x1, sy, piece.Right);
      if (x1 > start) {
        fill(sy, start, x1);
        stack.push_back({start, x1 - 1, sy + dy, dy});
        if (x1 - 1 > x2) stack.push_back({x2 + 1, x1 - 1, sy - dy, -dy});
      }
      ++x1;
      while (x1 < x2 && !inside(row, x1, sy)) ++x1;
      start = x1;
    }
  }
}

}  // namespace

void TCanvas::FloodFill(int x, int y, TColor border) { Fill(target_, Brush, x, y, border, {target_, nullptr}); }

void TCanvas::FloodFill(int x, int y, TColor border, const TRowRegion& within) {
  Fill(target_, Brush, x, y, border, {target_, &within});
}

}  // namespace gfx
