#pragma once
// The arithmetic of the motion paths: expressions are evaluated in double and rounded to float32
// where they are stored, float-to-integer conversions truncate toward zero, and pi is the short
// constant the motion tables were made with.
#include <cmath>
#include <cstdint>
#include <limits>

namespace overlays {

inline constexpr double kPi = 3.1415927;

// Storing into a float field rounds to the nearest float32.
inline float ToSingle(double value) { return static_cast<float>(value); }

// Degrees to radians, rounded to float32 before cos or sin is taken.
inline float Radians(double degrees) { return ToSingle(degrees * 2 * kPi / 360); }

// Truncation toward zero. Values beyond the int range (from absurd settings) saturate instead of
// being undefined; NaN gives 0.
inline std::int32_t Trunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Integer results that absurd settings could push past the int range wrap around, as 32-bit
// machine arithmetic does, rather than being undefined.
inline std::int32_t Wrapped(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// a div b for b = 2, truncating toward zero.
inline std::int32_t Half(std::int32_t value) { return value / 2; }

}  // namespace overlays
