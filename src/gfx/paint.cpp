/*
 * Clips spans and rectangles to the bitmap and hands what is left to ApplySpan row by row.
 */
#include "gfx/paint.h"

#include <algorithm>

namespace gfx {

void PaintSpan(TBitmap& dest, int y, long long left, long long right, TRasterOp op, const TPattern& pattern) {
  if (y < 0 || y >= dest.Height()) return;
  const int x0 = static_cast<int>(std::max(left, 0LL));
  const int x1 = static_cast<int>(std::min(right, static_cast<long long>(dest.Width())));
  if (x0 >= x1) return;
  // The cells are taken from the clipped start, so the pattern keeps its place when a span begins
  // left of the bitmap.
  ApplySpan(op, dest.Scanline(y) + x0, nullptr, pattern.Row(x0, y), x1 - x0);
}

void PaintRect(TBitmap& dest, const TRect& rect, TRasterOp op, const TPattern& pattern) {
  const TRect r = Intersect(Normalized(rect), BoundsOf(dest));
  for (int y = r.Top; y < r.Bottom; ++y) PaintSpan(dest, y, r.Left, r.Right, op, pattern);
}

}  // namespace gfx
