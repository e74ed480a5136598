#include "gfx/blit.h"

#include <algorithm>

#include "gfx/scratch.h"

namespace gfx {

void Blit(TBitmap& dest, long long destX, long long destY, const TBitmap& source, long long sourceX,
          long long sourceY, long long width, long long height, TRasterOp op, const TPattern& pattern) {
  const long long offsetX = sourceX - destX, offsetY = sourceY - destY;
  const long long left = std::max({destX, 0LL, -offsetX});
  const long long top = std::max({destY, 0LL, -offsetY});
  const long long right = std::min({destX + width, static_cast<long long>(dest.Width()), source.Width() - offsetX});
  const long long bottom =
      std::min({destY + height, static_cast<long long>(dest.Height()), source.Height() - offsetY});
  if (left >= right || top >= bottom) return;

  const bool usesSource = RopUsesSource(op);
  const TSourceRows from(source, dest, usesSource);
  const int x = static_cast<int>(left), count = static_cast<int>(right - left);
  for (int y = static_cast<int>(top); y < bottom; ++y) {
    const Pixel* sourceRow = usesSource ? from.Row(static_cast<int>(y + offsetY)) + x + offsetX : nullptr;
    ApplySpan(op, dest.Scanline(y) + x, sourceRow, pattern.Row(x, y), count);
  }
}

}  // namespace gfx
