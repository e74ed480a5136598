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
  Visited(std::vector<std::uint64_t>& bits, int width, int height)
      : words_((static_cast<std::size_t>(width) + 63) / 64), bits_(bits) {
    bits_.assign(words_ * static_cast<std::size_t>(height), 0);
  }
  bool Test(int x, int y) const { return (bits_[y * words_ + x / 64] >> (x % 64)) & 1; }
  void Mark(int y, int left, int right) {
    for (int x = left; x < right; ++x) bits_[y * words_ + x / 64] |= std::uint64_t{1} << (x % 64);
  }

private:
  std::size_t words_;
  std::vector<std::uint64_t>& bits_;
};

}  // namespace

// Span fill with an explicit stack: each popped segment is scanned once, the runs found in it are
// painted at once, and only the parts of the neighbouring rows that can hold new pixels are
// pushed. When the brush paints exactly the border colour, painted pixels stop the fill by
// themselves; otherwise a visited map tells them apart from pixels that only look alike.
void TCanvas::FloodFill(int x, int y, TColor border) {
  const int width = target_.Width(), height = target_.Height();
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const Pixel borderPixel = PixelFromColor(border);
  const TPattern brush(Brush);
  const bool paintsBorder = brush.Uniform(borderPixel);
  TScratch& scratch = Scratch();
  Visited visited(scratch.visited, paintsBorder ? 0 : width, paintsBorder ? 0 : height);
  const auto inside = [&](const Pixel* row, int px, int py) {
    return row[px] != borderPixel && (paintsBorder || !visited.Test(px, py));
  };
  // The first pixel from px on that stops the run (or width).
  const auto runEnd = [&](const Pixel* row, int px, int py) {
    if (paintsBorder) return static_cast<int>(std::find(row + px, row + width, borderPixel) - row);
    while (px < width && inside(row, px, py)) ++px;
    return px;
  };
  const auto fill = [&](int py, int left, int right) {
    if (!paintsBorder) visited.Mark(py, left, right);
    PaintSpan(target_, py, left, right, PATCOPY, brush);
  };

  // A seed of the border colour fills nothing, not even the rows beside it.
  if (!inside(target_.Scanline(y), x, y)) return;

  std::vector<TFillSegment>& stack = scratch.segments;
  stack.clear();
  stack.reserve(2 * static_cast<std::size_t>(height) + 16);  // what most fills need; deeper ones grow
  stack.push_back({x, x, y, 1});
  stack.push_back({x, x, y - 1, -1});
  while (!stack.empty()) {
    auto [x1, x2, sy, dy] = stack.back();
    stack.pop_back();
    if (sy < 0 || sy >= height) continue;
    const Pixel* row = target_.Scanline(sy);
    int start = x1;
    if (inside(row, start, sy)) {
      while (start > 0 && inside(row, start - 1, sy)) --start;
      if (start < x1) stack.push_back({start, x1 - 1, sy - dy, -dy});
    }
    while (x1 <= x2) {
      x1 = runEnd(row, x1, sy);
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

}  // namespace gfx
