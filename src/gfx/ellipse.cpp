#include "gfx/ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx/canvas.h"
#include "gfx/paint.h"
#include "gfx/widemath.h"

namespace gfx {
namespace {

using Span = TEllipseSpan;

Span Intersect(Span a, Span b) { return {std::max(a.Left, b.Left), std::min(a.Right, b.Right)}; }

}  // namespace

// The ellipse inscribed in a box of width x height pixels holds the pixels whose centres lie in
// it. In doubled coordinates about the box centre (X = 2(x - left) + 1 - width, likewise Y) that
// is X²·height² + Y²·width² <= width²·height², worked out exactly per row.
TEllipseWalk::TEllipseWalk(const TRect& bounds, int first)
    : box_(Normalized(bounds)), width_(static_cast<long long>(box_.Right) - box_.Left),
      height_(static_cast<long long>(box_.Bottom) - box_.Top), y_(first), above_(RowAt(y_ - 1LL)), at_(RowAt(y_)),
      below_(RowAt(y_ + 1LL)) {}

TEllipseSpan TEllipseWalk::RowAt(long long y) const {
  if (width_ <= 0 || height_ <= 0 || y < box_.Top || y >= box_.Bottom) return {};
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

// Outline pixels are the ellipse's pixels with a 4-neighbour outside it; that makes a closed,
// one-pixel-wide outline. The rest is the inside.
TEllipseSpan TEllipseWalk::Inside() const {
  if (at_.Empty()) return {};
  const Span inside = Intersect(Intersect({at_.Left + 1, at_.Right - 1}, above_), below_);
  return inside.Empty() ? Span{} : inside;
}

void TEllipseWalk::Next() {
  ++y_;
  above_ = at_;
  at_ = below_;
  below_ = RowAt(y_ + 1LL);
}

void TCanvas::Ellipse(const TRect& bounds) {
  const TRect box = Normalized(bounds);
  if (box.IsEmpty()) return;
  const TPattern pen = TPattern::Solid(Pen.Color), brush(Brush);
  const int last = std::min(box.Bottom, target_.Height());
  for (TEllipseWalk ellipse(box, std::max(box.Top, 0)); ellipse.Y() < last; ellipse.Next()) {
    const Span row = ellipse.Row();
    if (row.Empty()) continue;
    const Span inside = ellipse.Inside();
    const int y = ellipse.Y();
    if (inside.Empty()) {
      PaintSpan(target_, y, row.Left, row.Right, PATCOPY, pen);
      continue;
    }
    PaintSpan(target_, y, row.Left, inside.Left, PATCOPY, pen);
    PaintSpan(target_, y, inside.Left, inside.Right, PATCOPY, brush);
    PaintSpan(target_, y, inside.Right, row.Right, PATCOPY, pen);
  }
}

}  // namespace gfx
