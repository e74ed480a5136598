#include "gfx/damage.h"

#include <limits>

namespace gfx {
namespace {

// Two rectangles become one when their union wastes no more than this many pixels besides
// their own: a frame's strips and boxes near one another are cheaper handled as one.
constexpr long long kMergeSlack = 64 * 64;

bool damageTracking = true;

bool WorthMerging(const TRect& a, const TRect& b) {
  return AreaOf(Union(a, b)) <= AreaOf(a) + AreaOf(b) + kMergeSlack;
}

}  // namespace

long long AreaOf(const TRect& rect) {
  if (rect.IsEmpty()) return 0;
  const long long width = static_cast<long long>(rect.Right) - rect.Left;
  const long long height = static_cast<long long>(rect.Bottom) - rect.Top;
  long long area = 0;
  // Sides of up to 2^32 pixels: their product may not fit.
  return __builtin_mul_overflow(width, height, &area) ? std::numeric_limits<long long>::max() : area;
}

TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

bool Contains(const TRect& outer, const TRect& inner) {
  return inner.IsEmpty() || (inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
                             inner.Bottom <= outer.Bottom);
}

void TDamage::Add(const TRect& rect) {
  if (rect.IsEmpty()) return;
  TRect r = rect;
  // Each merge may bring the grown rectangle near another one: start over until none is.
  for (std::size_t i = 0; i < count_;) {
    if (Contains(rects_[i], r)) return;
    if (WorthMerging(rects_[i], r)) {
      r = Union(rects_[i], r);
      RemoveAt(i);
      i = 0;
    } else {
      ++i;
    }
  }
  Append(r);
}

void TDamage::Add(const TDamage& other) {
  for (const TRect& r : other.Rects()) Add(r);
}

void TDamage::Append(const TRect& rect) {
  if (count_ < kMaxRects) {
    rects_[count_++] = rect;
    return;
  }
  // Full: the new rectangle joins the one whose union with it grows least.
  std::size_t best = 0;
  long long bestGrowth = -1;
  for (std::size_t i = 0; i < count_; ++i) {
    const long long growth = AreaOf(Union(rects_[i], rect)) - AreaOf(rects_[i]);
    if (bestGrowth < 0 || growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  const TRect merged = Union(rects_[best], rect);
  RemoveAt(best);
  Add(merged);
}

void TDamage::RemoveAt(std::size_t i) { rects_[i] = rects_[--count_]; }

std::array<TRect, 4> PiecesOutside(const TRect& r, const TRect& cut) {
  const TRect common = Intersect(r, cut);
  if (common.IsEmpty() || r.IsEmpty()) return {r, TRect{}, TRect{}, TRect{}};
  return {TRect{r.Left, r.Top, r.Right, common.Top}, TRect{r.Left, common.Bottom, r.Right, r.Bottom},
          TRect{r.Left, common.Top, common.Left, common.Bottom}, TRect{common.Right, common.Top, r.Right, common.Bottom}};
}

TRect LargestPartOutside(const TRect& rect, const TRect& cut) {
  TRect largest{};
  for (const TRect& piece : PiecesOutside(rect, cut))
    if (AreaOf(piece) > AreaOf(largest)) largest = piece;
  return largest;
}

void SetDamageTracking(bool enabled) { damageTracking = enabled; }
bool DamageTracking() { return damageTracking; }

}  // namespace gfx
