#pragma once
// The one place where raster operations touch pixels. Fills, copies, stretches, shapes and flood
// fills only work out spans (a row piece of destination, its source pixels and pattern cells)
// and hand them to ApplySpan; the mask transitions hand theirs to ComposeThroughMaskSpan.
#include <array>

#include "gfx/color.h"
#include "gfx/rasterop.h"

namespace gfx {

// The pattern cells of the pixels of a span: pixel i of the span takes cell i mod 8.
using TPatternRow = std::array<Pixel, 8>;

// The result of op for one pixel, from the code's truth table: the slow, plainly right rule
// that the fast kernels must match. The top byte of the result is always zero.
Pixel ApplyRop(TRasterOp op, Pixel pattern, Pixel source, Pixel dest);

// dest[i] := op(pattern[i mod 8], source[i], dest[i]) for i < count. source may be null when
// op ignores it; source and dest must not overlap.
void ApplySpan(TRasterOp op, Pixel* dest, const Pixel* source, const TPatternRow& pattern, int count);

// The masked draw of the mask transitions in one pass over a row, with the results of these raster
// operations in turn: work := image AND mask; mask := NOT mask; screen := (screen AND mask) OR
// work. Five whole passes would stream every bitmap through the cache several times over. The four
// rows must not overlap.
void ComposeThroughMaskSpan(Pixel* screen, Pixel* work, Pixel* mask, const Pixel* image, int count);

// With fast paths off every span goes through ApplyRop pixel by pixel and the canvas takes no
// shortcuts, so the same tests check both ways.
void SetFastPaths(bool enabled);
bool FastPaths();

}  // namespace gfx
