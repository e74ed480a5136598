#pragma once
// Painting pieces of rows of a bitmap with a pattern, for the canvas's fills and shapes.
#include "gfx/bitmap.h"
#include "gfx/pattern.h"
#include "gfx/rect.h"

namespace gfx {

inline TRect BoundsOf(const TBitmap& bitmap) { return {0, 0, bitmap.Width(), bitmap.Height()}; }

// Applies op (which must not read a source) to pixels left..right-1 of row y; the parts outside
// the bitmap are skipped.
void PaintSpan(TBitmap& dest, int y, long long left, long long right, TRasterOp op, const TPattern& pattern);

// The same for every row of rect (corners in any order).
void PaintRect(TBitmap& dest, const TRect& rect, TRasterOp op, const TPattern& pattern);

}  // namespace gfx
