#pragma once
#include "gfx/color.h"

namespace gfx {

class TBitmap;

// What fills paint with: a solid colour, or a pattern bitmap that repeats over the destination
// from its origin (destination pixel (x, y) takes pattern pixel (x mod 8, y mod 8); a pattern
// smaller than 8 x 8 repeats within that cell, a larger one gives its top-left 8 x 8). The
// pattern is not owned and must outlive its use.
struct TBrush {
  TColor Color = clWhite;
  const TBitmap* Bitmap = nullptr;
};

// Lines and outlines are one pixel wide in the pen colour.
struct TPen {
  TColor Color = clBlack;
};

struct TPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

}  // namespace gfx
