#pragma once
// The parts of a bitmap that changed, as a short list of rectangles. Rectangles that overlap or
// lie close are merged as they come in, so a frame never handles more than a few, and the list
// never allocates.
#include <array>
#include <cstddef>
#include <span>

#include "gfx/rect.h"

namespace gfx {

class TDamage {
public:
  static constexpr std::size_t kMaxRects = 16;

  // Adds the pixels of rect; an empty rectangle (also one with swapped corners, as Intersect
  // makes of rectangles that do not meet) adds nothing.
  void Add(const TRect& rect);
  void Add(const TDamage& other);
  void Clear() { count_ = 0; }

  bool Empty() const { return count_ == 0; }
  std::span<const TRect> Rects() const { return {rects_.data(), count_}; }

private:
  void Append(const TRect& rect);
  void RemoveAt(std::size_t i);

  std::array<TRect, kMaxRects> rects_{};
  std::size_t count_ = 0;
};

long long AreaOf(const TRect& rect);
// The smallest rectangle holding both; either may be empty.
TRect Union(const TRect& a, const TRect& b);
bool Contains(const TRect& outer, const TRect& inner);
// The pixels of rect outside cut, as four rectangles (some of them empty): above and below cut
// over rect's whole width, then left and right of it between those two. All of rect when they
// do not meet.
std::array<TRect, 4> PiecesOutside(const TRect& rect, const TRect& cut);
// The largest of those pieces.
TRect LargestPartOutside(const TRect& rect, const TRect& cut);

// With damage tracking off, every frame is composed and shown whole and every restore copies
// whole bitmaps, as before damage was tracked: the switch that shows both ways give the same
// pixels.
void SetDamageTracking(bool enabled);
bool DamageTracking();

// Damage tracking as asked while it lives, back on however the scope ends.
class TDamageTrackingScope {
public:
  explicit TDamageTrackingScope(bool enabled) { SetDamageTracking(enabled); }
  ~TDamageTrackingScope() { SetDamageTracking(true); }
  TDamageTrackingScope(const TDamageTrackingScope&) = delete;
  TDamageTrackingScope& operator=(const TDamageTrackingScope&) = delete;
};

}  // namespace gfx
