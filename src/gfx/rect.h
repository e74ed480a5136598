#pragma once
#include <algorithm>

namespace gfx {

// A rectangle of pixels, right and bottom exclusive. Right < Left or Bottom < Top is allowed: the
// drawing operations cover the rectangle with those corners swapped (see Normalized).
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

// The same pixels with Left <= Right and Top <= Bottom.
inline TRect Normalized(const TRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

// The common part of two normalised rectangles; empty (possibly with Right < Left) when none.
inline TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

}  // namespace gfx
