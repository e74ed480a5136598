/*
 * Expands a brush once into 64 cells, from which spans then take rows by destination coordinates.
 */
#include "gfx/pattern.h"

#include "gfx/bitmap.h"

namespace gfx {

TPattern::TPattern(const TBrush& brush) {
  const TBitmap* bitmap = brush.Bitmap;
  const bool patterned = bitmap && !bitmap->Empty();
  const Pixel solid = PixelFromColor(brush.Color);
  // A bitmap 3 wide gives columns 0 1 2 0 1 2 0 1; of one larger than 8, only the top left part is
  // used.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      cells_[y][x] = patterned ? bitmap->GetPixel(x % bitmap->Width(), y % bitmap->Height()) & kPixelMask : solid;
}

TPattern TPattern::Solid(TColor color) { return TPattern(TBrush{color, nullptr}); }

TPatternRow TPattern::Row(int x, int y) const {
  TPatternRow row;
  for (int i = 0; i < 8; ++i) row[i] = cells_[y % 8][(x + i) % 8];
  return row;
}

bool TPattern::Uniform(Pixel pixel) const {
  for (const auto& row : cells_)
    for (Pixel cell : row)
      if (cell != pixel) return false;
  return true;
}

}  // namespace gfx
