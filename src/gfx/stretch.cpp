#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/blit.h"
#include "gfx/scratch.h"
#include "gfx/widemath.h"

namespace gfx {
namespace {

// Walks the source index that destination index k samples: the source pixel under the centre of
// the destination pixel, floor((2k + 1) * sourceLength / (2 * destLength)). Exact integer
// stepping, so long rows never drift.
class NearestWalk {
public:
  NearestWalk(long long destLength, long long sourceLength, long long firstK)
      : denominator_(2 * destLength),
        wholeStep_(2 * sourceLength / denominator_),
        partStep_(2 * sourceLength % denominator_) {
    const TFloorDivision first = MulAddFloorDiv(2 * firstK + 1, sourceLength, 0, denominator_);
    value_ = first.quotient;
    remainder_ = first.remainder;
  }

  long long Value() const { return value_; }
  void Next() {
    value_ += wholeStep_;
    remainder_ += partStep_;
    if (remainder_ >= denominator_) {
      remainder_ -= denominator_;
      ++value_;
    }
  }

private:
  long long denominator_, wholeStep_, partStep_;
  long long value_ = 0, remainder_ = 0;
};

// Fills sourceIndex with the source index of each destination index from the returned first
// one on that lies within [0, limit) and samples inside [0, sourceLimit).
long long MapAxis(long long destStart, long long destEnd, long long sourceStart, long long sourceEnd, int limit,
                  int sourceLimit, std::vector<int>& sourceIndex) {
  sourceIndex.clear();
  long long first = std::max(destStart, 0LL);
  const long long last = std::min(destEnd, static_cast<long long>(limit));
  if (first >= last) return first;
  NearestWalk walk(destEnd - destStart, sourceEnd - sourceStart, first - destStart);
  for (long long d = first; d < last; ++d, walk.Next()) {
    const long long s = sourceStart + walk.Value();
    if (s < 0) {
      first = d + 1;
      continue;
    }
    if (s >= sourceLimit) break;  // sampling only moves forward
    sourceIndex.push_back(static_cast<int>(s));
  }
  return first;
}

}  // namespace

void Stretch(TBitmap& dest, const TRect& to, const TBitmap& source, const TRect& from, TRasterOp op,
             const TPattern& pattern) {
  // Buffers for the largest band this destination can take, reserved even for an empty band, so
  // that a band growing step by step never allocates.
  TScratch& scratch = Scratch();
  std::vector<int>& columns = scratch.columns;
  std::vector<int>& rows = scratch.rows;
  std::vector<Pixel>& gathered = scratch.gathered;
  columns.reserve(dest.Width());
  rows.reserve(dest.Height());
  gathered.reserve(dest.Width());
  if (to.IsEmpty() || from.IsEmpty()) return;
  const long long firstColumn = MapAxis(to.Left, to.Right, from.Left, from.Right, dest.Width(), source.Width(), columns);
  const long long firstRow = MapAxis(to.Top, to.Bottom, from.Top, from.Bottom, dest.Height(), source.Height(), rows);
  if (columns.empty() || rows.empty()) return;

  const bool usesSource = RopUsesSource(op);
  const TSourceRows image(source, dest, usesSource);
  const int x = static_cast<int>(firstColumn), count = static_cast<int>(columns.size());
  const bool sameWidth = static_cast<long long>(to.Right) - to.Left == static_cast<long long>(from.Right) - from.Left;
  const bool directCopy = op == SRCCOPY && FastPaths();
  gathered.resize(count);
  int gatheredRow = -1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int y = static_cast<int>(firstRow) + static_cast<int>(r), sourceY = rows[r];
    Pixel* out = dest.Scanline(y) + x;
    if (directCopy && r > 0 && sourceY == rows[r - 1]) {
      std::memcpy(out, out - dest.Width(), static_cast<std::size_t>(count) * sizeof(Pixel));
      continue;
    }
    const Pixel* in = nullptr;
    if (usesSource && sameWidth) {
      in = image.Row(sourceY) + columns.front();
    } else if (usesSource) {
      if (sourceY != gatheredRow) {
        const Pixel* sourceRow = image.Row(sourceY);
        Pixel* target = directCopy ? out : gathered.data();
        const int* sampled = columns.data();
        for (int i = 0; i < count; ++i) target[i] = sourceRow[sampled[i]];
        gatheredRow = directCopy ? -1 : sourceY;
        if (directCopy) continue;
      }
      in = gathered.data();
    }
    ApplySpan(op, out, in, pattern.Row(x, y), count);
  }
}

}  // namespace gfx
