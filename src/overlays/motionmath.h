#pragma once
// The arithmetic of the motion paths, on base/realmath.h's roundings.
#include <cstdint>

#include "base/realmath.h"

namespace overlays {

using base::kPi;
using base::ToSingle;
using base::Trunc;

// Degrees to radians, rounded to float32 before cos or sin is taken.
inline float Radians(double degrees) { return ToSingle(degrees * 2 * kPi / 360); }

// Integer results that absurd settings could push past the int range wrap around, as 32-bit
// machine arithmetic does, rather than being undefined.
inline std::int32_t Wrapped(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// a div b for b = 2, truncating toward zero.
inline std::int32_t Half(std::int32_t value) { return value / 2; }

}  // namespace overlays
