// Coordinates at the ends of the int range, as arithmetic on untrusted sizes can produce: every
// operation clips them without overflow and draws what falls on the bitmap.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "gfx/canvas.h"
#include "pixel_art.h"

namespace {

using gfx::TBitmap;
using gfx::TCanvas;
using gfxtest::Art;
using gfxtest::FromArt;

GFXTEST_BOTH_PATHS_SUITE(Extremes);

TEST_P(Extremes, HugeCoordinatesClipWithoutOverflow) {
  // Its four pixels differ, so a case that draws it shows which source pixel was sampled.
  const TBitmap picture = FromArt({"rg", "by"});
  struct Case {
    const char* name;
    std::function<void(TCanvas&)> draw;
    Art expected;
  };
  // Stretching the 2 x 2 picture over the whole range makes the target 2^32 - 1 wide. Pixel 0 lies
  // 2^31 from its left edge, and (2 * 2^31 + 1) * 2 / (2 * (2^32 - 1)) rounds down to 1, so the
  // bitmap shows only picture pixel (1, 1), yellow. With the huge source, the middle column
  // samples x = -1, just outside the picture.
  const Case cases[] = {
      {"fill everything", [](TCanvas& c) { c.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}); }, {"###", "###"}},
      {"invert everything", [](TCanvas& c) { c.InvertRect({INT_MAX, INT_MAX, INT_MIN, INT_MIN}); }, {"###", "###"}},
      {"draw far right", [&](TCanvas& c) { c.Draw(INT_MAX, 0, picture); }, {"...", "..."}},
      {"draw far left", [&](TCanvas& c) { c.Draw(INT_MIN, INT_MIN, picture); }, {"...", "..."}},
      {"copy from far away", [&](TCanvas& c) { c.CopyRect({0, 0, 3, 2}, picture, {INT_MIN, 0, INT_MIN + 3, 2}); },
       {"...", "..."}},
      {"stretch over the whole range", [&](TCanvas& c) { c.StretchDraw({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, picture); },
       {"yyy", "yyy"}},
      {"stretch a huge source", [&](TCanvas& c) { c.CopyRect({0, 0, 3, 2}, picture, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}); },
       {"...", "..."}},
      {"ellipse around everything", [](TCanvas& c) { c.Ellipse({INT_MIN, INT_MIN, INT_MAX, INT_MAX}); }, {"###", "###"}},
      {"line across the range",
       [](TCanvas& c) {
         c.MoveTo(INT_MIN, 1);
         c.LineTo(INT_MAX, 1);
       },
       {"...", "###"}},
      {"steep line across the range",
       [](TCanvas& c) {
         // The two spans are equal, so x equals y all the way and the line meets the bitmap at (0,
         // 0) and (1, 1).
         c.MoveTo(INT_MIN, INT_MIN);
         c.LineTo(INT_MAX, INT_MAX);
       },
       {"#..", ".#."}},
  };
  for (const Case& c : cases) {
    // Each case starts from a new, white bitmap.
    TBitmap bitmap(3, 2);
    TCanvas canvas(bitmap);
    canvas.Brush.Color = gfx::clBlack;
    c.draw(canvas);
    EXPECT_ART(bitmap, c.expected) << c.name;
  }
}

}  // namespace
