#pragma once
// Real arithmetic as the transitions and the motion paths were made with it: expressions are
// evaluated in double and rounded to float32 where they are stored, float-to-integer
// conversions truncate toward zero, and pi is the short constant of their tables.
#include <cmath>
#include <cstdint>
#include <limits>

namespace base {

inline constexpr double kPi = 3.1415927;

// Storing into a float field rounds to the nearest float32.
inline float ToSingle(double value) { return static_cast<float>(value); }

// Truncation toward zero. Values beyond the int range (from absurd settings) saturate instead of
// being undefined; NaN gives 0.
inline std::int32_t Trunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace base
