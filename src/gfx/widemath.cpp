/*
 * Divides a 128-bit sum with the result rounded down. The factors are multiplied as magnitudes,
 * the product gets its sign back in two's complement, the addend joins it, and the magnitude of
 * the sum is divided bit by bit before the sign is applied again.
 */
#include "gfx/widemath.h"

namespace gfx {
namespace {

constexpr std::uint64_t kHalfMask = 0xFFFFFFFFu;

// Negating after the cast also works for the lowest long long, whose negative does not fit the
// type.
std::uint64_t Magnitude(long long v) { return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); }

// Signed values are held in two's complement over the 128 bits.
TWide FromSigned(long long v) { return {v < 0 ? ~std::uint64_t{0} : 0, static_cast<std::uint64_t>(v)}; }

TWide Add(TWide a, TWide b) {
  const std::uint64_t low = a.low + b.low;
  // The low half wrapped exactly when the sum is smaller than an operand; that carry goes into the
  // high half.
  return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

TWide Negate(TWide v) { return Add({~v.high, ~v.low}, {0, 1}); }

// value / divisor by long division, one bit at a time; value.high < divisor keeps the
// quotient within 64 bits and the running remainder below 2^63.
TFloorDivision DivideWide(TWide value, std::uint64_t divisor) {
  std::uint64_t remainder = value.high, quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    remainder = (remainder << 1) | ((value.low >> bit) & 1u);
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1u;
    }
  }
  return {static_cast<long long>(quotient), static_cast<long long>(remainder)};
}

}  // namespace

TWide MulWide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & kHalfMask, aHigh = a >> 32, bLow = b & kHalfMask, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
  // Three values below 2^32 cannot overflow here; what exceeds 32 bits is the carry into the high
  // half.
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kHalfMask) + (highLow & kHalfMask);
  return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kHalfMask)};
}

TFloorDivision MulAddFloorDiv(long long a, long long b, long long c, long long divisor) {
  TWide product = MulWide(Magnitude(a), Magnitude(b));
  if ((a < 0) != (b < 0)) product = Negate(product);
  const TWide sum = Add(product, FromSigned(c));
  const bool negative = (sum.high >> 63) != 0;
  const TFloorDivision division = DivideWide(negative ? Negate(sum) : sum, static_cast<std::uint64_t>(divisor));
  if (!negative) return division;
  if (division.remainder == 0) return {-division.quotient, 0};
  // Moves from rounding towards zero to rounding down: -7 / 4 has magnitude 1 remainder 3 and
  // becomes -2 remainder 1.
  return {-division.quotient - 1, divisor - division.remainder};
}

}  // namespace gfx
