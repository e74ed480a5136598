/*
 * Paints one-pixel lines and tells whether a given pixel lies on such a line. Both take the longer
 * axis as the major one and round the minor coordinate with the same floored division, so a change
 * to the rounding in one must be made in the other. The pixel at the end point is left out, and
 * LineTo moves PenPos there, so the next line starts with it.
 */
#include <cstdlib>

#include "gfx/canvas.h"
#include "gfx/paint.h"
#include "gfx/widemath.h"

namespace gfx {
namespace {

// The pixels i = 0 .. steps-1 of a line step one pixel along the major axis each; the minor
// coordinate is the exact one rounded half up, carried incrementally from the first pixel that
// can be on the bitmap, so lines from far outside cost only their visible length.
void DrawLine(TBitmap& dest, TPoint from, TPoint to, const TPattern& pen) {
  const long long dx = static_cast<long long>(to.X) - from.X, dy = static_cast<long long>(to.Y) - from.Y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) return;
  const long long majorStart = xMajor ? from.X : from.Y, minorStart = xMajor ? from.Y : from.X;
  const long long majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1, minorDelta = xMajor ? dy : dx;
  const long long majorLimit = xMajor ? dest.Width() : dest.Height();
  const long long minorLimit = xMajor ? dest.Height() : dest.Width();

  // With width 10, a line going left from column 12 gets first = 3, which is column 9, and last =
  // 13, one past the step that reaches column 0.
  long long first = majorDir > 0 ? -majorStart : majorStart - majorLimit + 1;
  long long last = majorDir > 0 ? majorLimit - majorStart : majorStart + 1;
  first = std::max(first, 0LL);
  last = std::min(last, steps);
  if (first >= last) return;

  const long long denominator = 2 * steps;
  // Adding steps, half the denominator, makes the floor round half up: from (0, 0) to (4, 2) the
  // rows are 0, 1, 1, 2.
  const TFloorDivision start = MulAddFloorDiv(2 * first, minorDelta, steps, denominator);
  long long minor = start.quotient + minorStart, remainder = start.remainder;
  for (long long i = first; i < last; ++i) {
    if (minor >= 0 && minor < minorLimit) {
      const long long major = majorStart + majorDir * i;
      const long long x = xMajor ? major : minor, y = xMajor ? minor : major;
      PaintSpan(dest, static_cast<int>(y), x, x + 1, PATCOPY, pen);
    }
    remainder += 2 * minorDelta;
    // One correction is enough, since 2 * minorDelta is never larger in size than the denominator.
    if (remainder >= denominator) {
      remainder -= denominator;
      ++minor;
    } else if (remainder < 0) {
      remainder += denominator;
      --minor;
    }
  }
}

}  // namespace

bool LinePaints(TPoint from, TPoint to, TPoint p) {
  const long long dx = static_cast<long long>(to.X) - from.X, dy = static_cast<long long>(to.Y) - from.Y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1, minorDelta = xMajor ? dy : dx;
  const long long i = majorDir * (xMajor ? static_cast<long long>(p.X) - from.X : static_cast<long long>(p.Y) - from.Y);
  // Also true whenever steps is 0, so the division below never gets a zero divisor.
  if (i < 0 || i >= steps) return false;
  const long long minor = (xMajor ? from.Y : from.X) + MulAddFloorDiv(2 * i, minorDelta, steps, 2 * steps).quotient;
  return minor == (xMajor ? p.Y : p.X);
}

void TCanvas::LineTo(int x, int y) {
  DrawLine(target_, PenPos, {x, y}, TPattern::Solid(Pen.Color));
  PenPos = {x, y};
}

}  // namespace gfx
