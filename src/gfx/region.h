#pragma once
// A region of a bitmap made of at most one piece of each row, for drawing confined to a shape
// that is not a rectangle, such as a thin sector.
#include <span>

#include "gfx/rect.h"

namespace gfx {

// Pixels Left to Right - 1 of a row; none when Right <= Left.
struct TRowPiece {
  int Left = 0, Right = 0;
  bool Empty() const { return Right <= Left; }
};

// Row Top + i holds Rows[i]; the rows above and below hold nothing.
struct TRowRegion {
  int Top = 0;
  std::span<const TRowPiece> Rows;

  int Bottom() const { return Top + static_cast<int>(Rows.size()); }
  TRowPiece At(int y) const { return y < Top || y >= Bottom() ? TRowPiece{} : Rows[static_cast<std::size_t>(y - Top)]; }
  bool Holds(int x, int y) const {
    const TRowPiece piece = At(y);
    return x >= piece.Left && x < piece.Right;
  }
};

}  // namespace gfx
