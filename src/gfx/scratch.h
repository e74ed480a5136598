#pragma once
// Work buffers of the canvas operations, one set per thread and reused from call to call, so
// that drawing again on bitmaps of sizes already seen allocates nothing.
#include <cstdint>
#include <vector>

#include "gfx/bitmap.h"

namespace gfx {

// A run of row y, left..right inclusive, whose neighbours in row y + dy a flood fill has still
// to scan.
struct TFillSegment {
  int left, right, y, dy;
};

struct TScratch {
  std::vector<int> columns, rows;        // stretch: the source index each column / row samples
  std::vector<Pixel> gathered;           // stretch: one row of sampled source pixels
  std::vector<Pixel> snapshot;           // a source read while it is being written
  std::vector<std::uint64_t> visited;    // flood fill: pixels reached
  std::vector<TFillSegment> segments;    // flood fill: the stack
};

TScratch& Scratch();

// The rows of a source bitmap as they were before drawing started: the bitmap itself, or, when
// it is also the destination of an operation that reads it, a copy in scratch.
class TSourceRows {
public:
  TSourceRows(const TBitmap& source, const TBitmap& dest, bool readsSource);
  const Pixel* Row(int y) const { return bits_ + static_cast<std::ptrdiff_t>(y) * width_; }

private:
  const Pixel* bits_;
  int width_;
};

}  // namespace gfx
