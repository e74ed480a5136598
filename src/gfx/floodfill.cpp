#include <cstdint>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/paint.h"

namespace gfx {
namespace {

// Which pixels the fill has reached; a pixel once painted may take any colour, so the colours
// alone cannot tell.
class Visited {
public:
  Visited(int width, int height)
      : width_(width), bits_((static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 63) / 64) {}
  bool Test(int x, int y) const {
    const std::size_t i = Index(x, y);
    return (bits_[i / 64] >> (i % 64)) & 1;
  }
  void Set(int x, int y) {
    const std::size_t i = Index(x, y);
    bits_[i / 64] |= std::uint64_t{1} << (i % 64);
  }

private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x); }
  std::size_t width_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace

// Scanline fill with an explicit stack of seeds: each seed grows to the whole run of its row,
// which is painted at once, and leaves one seed for every run it touches in the rows above and
// below.
void TCanvas::FloodFill(int x, int y, TColor border) {
  TBitmap& bitmap = target_;
  const int width = bitmap.Width(), height = bitmap.Height();
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const Pixel borderPixel = PixelFromColor(border);
  const TPattern brush(Brush);
  Visited visited(width, height);
  const auto open = [&](const Pixel* row, int px, int py) { return row[px] != borderPixel && !visited.Test(px, py); };

  std::vector<TPoint> seeds{{x, y}};
  while (!seeds.empty()) {
    const TPoint seed = seeds.back();
    seeds.pop_back();
    const Pixel* row = bitmap.Scanline(seed.Y);
    if (!open(row, seed.X, seed.Y)) continue;
    int left = seed.X, right = seed.X + 1;
    while (left > 0 && open(row, left - 1, seed.Y)) --left;
    while (right < width && open(row, right, seed.Y)) ++right;
    for (int px = left; px < right; ++px) visited.Set(px, seed.Y);
    for (const int ny : {seed.Y - 1, seed.Y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const Pixel* next = bitmap.Scanline(ny);
      for (int px = left; px < right; ++px)
        if (open(next, px, ny) && (px == left || !open(next, px - 1, ny))) seeds.push_back({px, ny});
    }
    PaintSpan(bitmap, seed.Y, left, right, PATCOPY, brush);
  }
}

}  // namespace gfx
