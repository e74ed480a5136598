#pragma once
// Exact arithmetic on products of two 64-bit values, for the clipping of shapes whose
// coordinates span the whole int range: the products need up to 128 bits.
#include <compare>
#include <cstdint>

namespace gfx {

// An unsigned 128-bit value in two halves; compares as the number it is.
struct TWide {
  std::uint64_t high = 0, low = 0;
  auto operator<=>(const TWide&) const = default;
};

// a * b exactly.
TWide MulWide(std::uint64_t a, std::uint64_t b);

struct TFloorDivision {
  long long quotient = 0, remainder = 0;  // remainder in [0, divisor)
};

// floor((a * b + c) / divisor) and its remainder, for a positive divisor and a quotient that
// fits in 64 bits.
TFloorDivision MulAddFloorDiv(long long a, long long b, long long c, long long divisor);

}  // namespace gfx
