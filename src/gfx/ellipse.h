#pragma once
// The rows of an ellipse as TCanvas::Ellipse paints it, for drawing that works row by row.
#include "gfx/rect.h"

namespace gfx {

// Pixels Left to Right - 1 of a row. Ellipses may be far larger than a bitmap, so the ends are
// wider than int.
struct TEllipseSpan {
  long long Left = 0, Right = 0;
  bool Empty() const { return Right <= Left; }
};

// The ellipse inscribed in bounds, row by row from top to bottom: each row's pixels, and the
// part of them inside the one-pixel outline, which Ellipse paints with the brush. Every row is
// worked out once, for itself and as the neighbour of the rows beside it.
class TEllipseWalk {
public:
  // Starts at row first.
  TEllipseWalk(const TRect& bounds, int first);

  int Y() const { return y_; }
  TEllipseSpan Row() const { return at_; }
  TEllipseSpan Inside() const;
  void Next();

private:
  TEllipseSpan RowAt(long long y) const;

  TRect box_;
  long long width_, height_;
  int y_;
  TEllipseSpan above_, at_, below_;
};

}  // namespace gfx
