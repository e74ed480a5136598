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
  // Every rectangle cut down to its part inside bounds.
  void ClipTo(const TRect& bounds);
  // Takes the pixels of cut out; what is left of each rectangle stays in at most four pieces.
  void Subtract(const TRect& cut);
  void Clear() { count_ = 0; }

  bool Empty() const { return count_ == 0; }
  std::span<const TRect> Rects() const { return {rects_.data(), count_}; }
  long long Area() const;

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
// The largest of the (at most four) rectangles left of rect once cut is taken out of it.
TRect LargestPartOutside(const TRect& rect, const TRect& cut);

// With damage tracking off, every frame is composed and shown whole and every restore copies
// whole bitmaps, as before damage was tracked: the switch that shows both ways give the same
// pixels.
void SetDamageTracking(bool enabled);
bool DamageTracking();

}  // namespace gfx
