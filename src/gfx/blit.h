#pragma once
// Combining a block of one bitmap with another, unscaled (Blit) or scaled (Stretch). Both clip to
// the destination and to the source, and allow source and destination to be the same bitmap.
#include "gfx/bitmap.h"
#include "gfx/pattern.h"
#include "gfx/rect.h"

namespace gfx {

// The width x height block of source at (sourceX, sourceY) onto dest at (destX, destY).
void Blit(TBitmap& dest, long long destX, long long destY, const TBitmap& source, long long sourceX,
          long long sourceY, long long width, long long height, TRasterOp op, const TPattern& pattern);

// Source rectangle from onto dest rectangle to, dropping or repeating pixels; both rectangles
// normalised. Empty rectangles draw nothing.
void Stretch(TBitmap& dest, const TRect& to, const TBitmap& source, const TRect& from, TRasterOp op,
             const TPattern& pattern);

}  // namespace gfx
