#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx/canvas.h"
#include "gfx/paint.h"
#include "gfx/widemath.h"

namespace gfx {
namespace {

struct Span {
  long long left = 0, right = 0;  // right exclusive
  bool Empty() const { return right <= left; }
};

Span Intersect(Span a, Span b) { return {std::max(a.left, b.left), std::min(a.right, b.right)}; }

// The ellipse inscribed in a box of width x height pixels holds the pixels whose centres lie in
// it. In doubled coordinates about the box centre (X = 2(x - left) + 1 - width, likewise Y) that
// is X²·height² + Y²·width² <= width²·height², worked out exactly per row.
class EllipseRows {
public:
  explicit EllipseRows(const TRect& box)
      : box_(box), width_(static_cast<long long>(box.Right) - box.Left),
        height_(static_cast<long long>(box.Bottom) - box.Top) {}

  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  Span Row(long long y) const {
    if (y < box_.Top || y >= box_.Bottom) return {};
    const long long Y = 2 * (y - box_.Top) + 1 - height_;
    const std::uint64_t w = static_cast<std::uint64_t>(width_), h = static_cast<std::uint64_t>(height_);
    const std::uint64_t absY = static_cast<std::uint64_t>(Y < 0 ? -Y : Y);
    const TWide limit = MulWide(w * w, h * h - absY * absY);
    const auto fits = [&](long long m) {
      const std::uint64_t u = static_cast<std::uint64_t>(m);
      return MulWide(u * u, h * h) <= limit;
    };
    const long double fraction = static_cast<long double>(Y) / static_cast<long double>(height_);
    long long m = static_cast<long long>(static_cast<long double>(width_) * std::sqrt(1.0L - fraction * fraction));
    while (m > 0 && !fits(m)) --m;
    while (m < width_ && fits(m + 1)) ++m;
    if ((m - width_ - 1) % 2 != 0) --m;  // X has the parity of width + 1
    if (m < 0) return {};
    return {box_.Left + (width_ - 1 - m) / 2, box_.Left + (width_ - 1 + m) / 2 + 1};
  }

private:
  TRect box_;
  long long width_, height_;
};

}  // namespace

// Outline pixels are the ellipse's pixels with a 4-neighbour outside it; that makes a closed,
// one-pixel-wide outline. The rest is the inside.
void TCanvas::Ellipse(const TRect& bounds) {
  const TRect box = Normalized(bounds);
  const EllipseRows ellipse(box);
  if (ellipse.Empty()) return;
  const TPattern pen = TPattern::Solid(Pen.Color), brush(Brush);
  const int first = std::max(box.Top, 0), last = std::min(box.Bottom, target_.Height());
  for (int y = first; y < last; ++y) {
    const Span row = ellipse.Row(y);
    if (row.Empty()) continue;
    const Span inside = Intersect(Intersect({row.left + 1, row.right - 1}, ellipse.Row(y - 1)), ellipse.Row(y + 1));
    if (inside.Empty()) {
      PaintSpan(target_, y, row.left, row.right, PATCOPY, pen);
      continue;
    }
    PaintSpan(target_, y, row.left, inside.left, PATCOPY, pen);
    PaintSpan(target_, y, inside.left, inside.right, PATCOPY, brush);
    PaintSpan(target_, y, inside.right, row.right, PATCOPY, pen);
  }
}

}  // namespace gfx
