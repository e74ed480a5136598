// Products and quotients past 64 bits, worked out by hand from powers of two.
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/widemath.h"

namespace {

using gfx::MulAddFloorDiv;
using gfx::MulWide;
using gfx::TWide;

// All 64 bits set, 2^64 - 1, the largest factor.
constexpr std::uint64_t kMax = ~std::uint64_t{0};

TEST(WideMath, MultipliesIntoBothHalves) {
  struct Case {
    std::uint64_t a, b;
    // The high half comes first: {1, 0} is 2^64.
    TWide product;
  } cases[] = {
      {0, kMax, {0, 0}},
      {3, 5, {0, 15}},
      {std::uint64_t{1} << 32, std::uint64_t{1} << 32, {1, 0}},
      {kMax, 2, {1, kMax - 1}},
      {kMax, kMax, {kMax - 1, 1}},  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
  };
  for (const Case& c : cases) EXPECT_EQ(MulWide(c.a, c.b), c.product) << c.a << " * " << c.b;
  // The high half decides the order. The left product has the larger low half, 2^64 - 1 against 0,
  // and is still the smaller number.
  EXPECT_LT(MulWide(kMax, 1), MulWide(std::uint64_t{1} << 32, std::uint64_t{1} << 32));
}

TEST(WideMath, DividesRoundingDown) {
  const long long big = 1LL << 33;  // products of two of these pass 2^64
  struct Case {
    // The quotient is rounded down, also below zero, and the remainder lies from 0 to divisor - 1:
    // -7 * 3 = -21 = 4 * -6 + 3. In the case of -big * big - 1, the product -2^66 needs more than
    // 64 bits although quotient and remainder fit easily.
    long long a, b, c, divisor, quotient, remainder;
  } cases[] = {
      {7, 3, 0, 4, 5, 1},
      {-7, 3, 0, 4, -6, 3},
      {7, -3, 1, 4, -5, 0},
      {0, 5, -1, 3, -1, 2},
      {big, big, 0, big, big, 0},
      {big, big, 5, 2 * big, big / 2, 5},
      {-big, big, -1, 4 * big, -big / 4 - 1, 4 * big - 1},
      {2 * big, -(big - 1), big, 2 * big, -(big - 1), big},
  };
  for (const Case& c : cases) {
    const gfx::TFloorDivision d = MulAddFloorDiv(c.a, c.b, c.c, c.divisor);
    EXPECT_EQ(d.quotient, c.quotient) << "(" << c.a << " * " << c.b << " + " << c.c << ") / " << c.divisor;
    EXPECT_EQ(d.remainder, c.remainder) << "(" << c.a << " * " << c.b << " + " << c.c << ") % " << c.divisor;
  }
}

}  // namespace
