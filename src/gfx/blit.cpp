#include "gfx/blit.h"

#include <algorithm>
#include <limits>

#include "gfx/scratch.h"

namespace gfx {
namespace {

// Whether the result depends on the pattern: whether the pattern bits' half of the table differs
// from the other half.
constexpr bool RopUsesPattern(TRasterOp op) {
  const unsigned t = RopTable(op);
  return (t >> 4) != (t & 0x0Fu);
}

}  // namespace

void Blit(TBitmap& dest, long long destX, long long destY, const TBitmap& source, long long sourceX,
          long long sourceY, long long width, long long height, TRasterOp op, const TPattern& pattern) {
  const long long offsetX = sourceX - destX, offsetY = sourceY - destY;
  const long long left = std::max({destX, 0LL, -offsetX});
  const long long top = std::max({destY, 0LL, -offsetY});
  const long long right = std::min({destX + width, static_cast<long long>(dest.Width()), source.Width() - offsetX});
  const long long bottom =
      std::min({destY + height, static_cast<long long>(dest.Height()), source.Height() - offsetY});
  if (left >= right || top >= bottom) return;

  const bool usesSource = RopUsesSource(op), usesPattern = RopUsesPattern(op);
  const TSourceRows from(source, dest, usesSource);
  const int x = static_cast<int>(left), count = static_cast<int>(right - left);
  const auto sourceRow = [&](int y) {
    return usesSource ? from.Row(static_cast<int>(y + offsetY)) + x + offsetX : nullptr;
  };
  const TPatternRow noCells{};
  // Whole rows of bitmaps of one width follow each other in memory, so without a pattern to
  // restart on every row the block is one span, as long as a single memcpy of it.
  const long long blockPixels = (bottom - top) * count;
  if (FastPaths() && !usesPattern && count == dest.Width() && (!usesSource || count == source.Width()) &&
      blockPixels <= std::numeric_limits<int>::max())
    return ApplySpan(op, dest.Scanline(static_cast<int>(top)), sourceRow(static_cast<int>(top)), noCells,
                     static_cast<int>(blockPixels));
  for (int y = static_cast<int>(top); y < bottom; ++y)
    ApplySpan(op, dest.Scanline(y) + x, sourceRow(y), usesPattern ? pattern.Row(x, y) : noCells, count);
}

}  // namespace gfx
