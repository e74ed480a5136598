#pragma once
#include "gfx/brush.h"
#include "gfx/span.h"

namespace gfx {

// A brush expanded to its 8 x 8 cells, anchored at the destination's origin.
class TPattern {
public:
  explicit TPattern(const TBrush& brush);
  static TPattern Solid(TColor color);

  // The cells for the span of row y that starts at column x (x, y >= 0).
  TPatternRow Row(int x, int y) const;
  // Whether every cell is pixel.
  bool Uniform(Pixel pixel) const;

private:
  Pixel cells_[8][8];
};

}  // namespace gfx
