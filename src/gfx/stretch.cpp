#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/blit.h"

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
    const __int128 numerator = static_cast<__int128>(2 * firstK + 1) * sourceLength;
    value_ = static_cast<long long>(numerator / denominator_);
    remainder_ = static_cast<long long>(numerator % denominator_);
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

// The destination indices from first on, within [0, limit), whose sampled source index lies
// inside [0, sourceLimit), with the source index of each.
struct Mapping {
  long long first = 0;
  std::vector<int> sourceIndex;
};

Mapping MapAxis(long long destStart, long long destEnd, long long sourceStart, long long sourceEnd, int limit,
                int sourceLimit) {
  Mapping map;
  const long long first = std::max(destStart, 0LL), last = std::min(destEnd, static_cast<long long>(limit));
  if (first >= last) return map;
  NearestWalk walk(destEnd - destStart, sourceEnd - sourceStart, first - destStart);
  for (long long d = first; d < last; ++d, walk.Next()) {
    const long long s = sourceStart + walk.Value();
    if (s < 0) continue;
    if (s >= sourceLimit) break;  // sampling only moves forward
    if (map.sourceIndex.empty()) map.first = d;
    map.sourceIndex.push_back(static_cast<int>(s));
  }
  return map;
}

}  // namespace

void Stretch(TBitmap& dest, const TRect& to, const TBitmap& source, const TRect& from, TRasterOp op,
             const TPattern& pattern) {
  if (to.IsEmpty() || from.IsEmpty()) return;
  const Mapping columns = MapAxis(to.Left, to.Right, from.Left, from.Right, dest.Width(), source.Width());
  const Mapping rows = MapAxis(to.Top, to.Bottom, from.Top, from.Bottom, dest.Height(), source.Height());
  if (columns.sourceIndex.empty() || rows.sourceIndex.empty()) return;

  const bool usesSource = RopUsesSource(op);
  TBitmap snapshot;
  if (usesSource && &source == &dest) snapshot = source;
  const TBitmap& image = (usesSource && &source == &dest) ? snapshot : source;

  const int x = static_cast<int>(columns.first), count = static_cast<int>(columns.sourceIndex.size());
  const bool sameWidth = static_cast<long long>(to.Right) - to.Left == static_cast<long long>(from.Right) - from.Left;
  const bool directCopy = op == SRCCOPY && FastPaths();
  std::vector<Pixel> gathered(usesSource && !sameWidth ? count : 0);
  int gatheredRow = -1;
  for (std::size_t r = 0; r < rows.sourceIndex.size(); ++r) {
    const int y = static_cast<int>(rows.first) + static_cast<int>(r), sourceY = rows.sourceIndex[r];
    Pixel* out = dest.Scanline(y) + x;
    if (directCopy && r > 0 && sourceY == rows.sourceIndex[r - 1]) {
      std::memcpy(out, dest.Scanline(y - 1) + x, static_cast<std::size_t>(count) * sizeof(Pixel));
      continue;
    }
    const Pixel* in = nullptr;
    if (usesSource && sameWidth) {
      in = image.Scanline(sourceY) + columns.sourceIndex.front();
    } else if (usesSource) {
      if (sourceY != gatheredRow) {
        const Pixel* sourceRow = image.Scanline(sourceY);
        Pixel* target = directCopy ? out : gathered.data();
        for (int i = 0; i < count; ++i) target[i] = sourceRow[columns.sourceIndex[i]];
        gatheredRow = directCopy ? -1 : sourceY;
        if (directCopy) continue;
      }
      in = gathered.data();
    }
    ApplySpan(op, out, in, pattern.Row(x, y), count);
  }
}

}  // namespace gfx
