// MoveTo / LineTo: one-pixel pen lines without their end point, clipped to the bitmap.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/canvas.h"
#include "pixel_art.h"

namespace {

using gfx::TBitmap;
using gfx::TPoint;
using gfxtest::Art;
using gfxtest::ToArt;

GFXTEST_BOTH_PATHS_SUITE(Line);

TEST_P(Line, DrawsFromThePenPositionUpToTheEndPoint) {
  struct Case {
    const char* name;
    TPoint from, to;
    Art expected;
  };
  // The shallow line takes 4 steps and drops 2 rows, so pixel i lies in row floor(i / 2 + 1 / 2):
  // 0, 1, 1, 2. The steep one advances along y, with columns floor(i / 3 + 1 / 2): 0, 0, 1.
  const Case cases[] = {
      {"horizontal", {0, 0}, {4, 0}, {"####..", "......", "......", "......"}},
      {"shallow, halves round down the page", {0, 0}, {4, 2}, {"#.....", ".##...", "...#..", "......"}},
      {"upward", {1, 3}, {1, 0}, {"......", ".#....", ".#....", ".#...."}},
      {"diagonal", {2, 0}, {5, 3}, {"..#...", "...#..", "....#.", "......"}},
      {"steep", {0, 0}, {1, 3}, {"#.....", "#.....", ".#....", "......"}},
      {"across the bitmap", {-2, 1}, {8, 1}, {"......", "######", "......", "......"}},
      {"single point", {5, 3}, {5, 3}, {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap(6, 4);
    bitmap.Canvas().MoveTo(c.from.X, c.from.Y);
    bitmap.Canvas().LineTo(c.to.X, c.to.Y);
    EXPECT_ART(bitmap, c.expected) << c.name;
    // The pen moves to the end point although that pixel is not painted, and also when it lies off
    // the bitmap, so a following LineTo starts there.
    EXPECT_EQ(bitmap.Canvas().PenPos, c.to) << c.name;
  }
}

// Pixel i of the line lies at major + i and minor + floor((2 i delta + steps) / (2 steps)).
TBitmap ReferenceLine(int width, int height, TPoint from, TPoint to) {
  TBitmap bitmap(width, height);
  // The subtractions are done in int before widening, so the end points must lie less than 2^31
  // apart on each axis. The cases stay within 400000.
  const long long dx = to.X - from.X, dy = to.Y - from.Y;
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  // On a tie x is the major axis; both axes then advance one pixel a step, so the choice changes
  // nothing.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Stopping before steps leaves out the end point. A line of no steps skips the loop, and with it
  // the division by zero.
  for (long long i = 0; i < steps; ++i) {
    const long long major = (xMajor ? from.X : from.Y) + ((xMajor ? dx : dy) < 0 ? -i : i);
    const long long numerator = 2 * i * (xMajor ? dy : dx) + steps;
    long long q = numerator / (2 * steps);
    // C++ division rounds towards zero, so a negative quotient with a remainder needs one less to
    // be the floor. From (8, 6) to (0, 0), step 1 has the numerator 2 * 1 * -6 + 8 = -4. Divided
    // by 16 that gives 0, corrected to -1, and the pixel is (7, 5).
    if (numerator % (2 * steps) != 0 && numerator < 0) --q;
    const long long minor = (xMajor ? from.Y : from.X) + q;
    const long long x = xMajor ? major : minor, y = xMajor ? minor : major;
    if (x >= 0 && y >= 0 && x < width && y < height)
      bitmap.SetPixel(static_cast<int>(x), static_cast<int>(y), gfx::kBlackPixel);
  }
  return bitmap;
}

// LinePaints names the same pixels as the reference, on the bitmap and off it.
TEST_P(Line, LinesFromFarOutsideMatchTheReference) {
  // Most of these start far off the 9 x 7 bitmap, so clipping has to enter the line at the right
  // step with its rounding intact; restarting the line at the bitmap's edge would shift pixels.
  const struct {
    TPoint from, to;
  } cases[] = {
      {{-100000, -3}, {100007, 9}}, {{3, -50000}, {-2, 60000}}, {{-5, -5}, {20, 20}}, {{12, 3}, {-7, 1}},
      {{4, 200000}, {4, -200000}},  {{-1, 3}, {182, -60}},       {{8, 6}, {0, 0}},
  };
  for (const auto& c : cases) {
    TBitmap bitmap(9, 7);
    bitmap.Canvas().MoveTo(c.from.X, c.from.Y);
    bitmap.Canvas().LineTo(c.to.X, c.to.Y);
    const TBitmap reference = ReferenceLine(9, 7, c.from, c.to);
    EXPECT_ART(bitmap, ToArt(reference)) << c.from.X << "," << c.from.Y << " to " << c.to.X << "," << c.to.Y;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x)
        EXPECT_EQ(gfx::LinePaints(c.from, c.to, {x, y}), reference.GetPixel(x, y) == gfx::kBlackPixel)
            << c.from.X << "," << c.from.Y << " to " << c.to.X << "," << c.to.Y << " at " << x << "," << y;
  }
  // LinePaints is given no bitmap, so the rule of start included, end excluded must hold for
  // points outside one too.
  EXPECT_FALSE(gfx::LinePaints({-1, 3}, {182, -60}, {182, -60})) << "the end point";
  EXPECT_TRUE(gfx::LinePaints({-1, 3}, {182, -60}, {-1, 3})) << "the start point, off the bitmap";
  EXPECT_FALSE(gfx::LinePaints({5, 5}, {5, 5}, {5, 5})) << "a line of no steps";
}

TEST_P(Line, PolylineJoinsAndUsesThePenColour) {
  TBitmap bitmap(5, 3);
  bitmap.Canvas().Pen.Color = 0xFF0000;  // blue as 0x00BBGGRR
  bitmap.Canvas().MoveTo(0, 0);
  // Paints columns 0 to 3 only. The corner (4, 0) is the first pixel of the next line, so joined
  // lines paint it once.
  bitmap.Canvas().LineTo(4, 0);
  bitmap.Canvas().LineTo(4, 3);
  EXPECT_EQ(ToArt(bitmap), (Art{"bbbbb", "....b", "....b"}));
}

}  // namespace
