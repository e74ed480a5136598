// Draw and CopyRect: every raster operation against a per-pixel reference, over placements that
// cover clipping on each side, plus hand-drawn cases for overlap and swapped corners.
#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "pixel_art.h"
#include "rop_formulas.h"

namespace {

using gfx::TBitmap;
using gfx::TRect;
using gfxtest::Art;
using gfxtest::FromArt;
using gfxtest::ToArt;

GFXTEST_BOTH_PATHS_SUITE(Blit);

const Art kDest = {"1234567", "2345671", "3456712", "4567123", "5671234"};
const Art kSource = {"9AB", "CDE"};
// Pattern cells differ along both axes, so a wrong anchor shows.
const Art kPattern = {"#.#.#..#", "..#.#.#.", "#...##.#", ".#.#..#.", "##.#.#..", "..##..#.", "#.#..#.#", ".#..#.##"};

// Both rectangles of a placement have the same size, so nothing is stretched; Reference relies on
// this. Right and bottom edges are exclusive.
struct Placement {
  const char* name;
  TRect dest, source;
};

const Placement kPlacements[] = {
    {"inside", {2, 1, 5, 3}, {0, 0, 3, 2}},
    {"clipped top-left", {-1, -1, 2, 1}, {0, 0, 3, 2}},
    {"clipped bottom-right", {5, 4, 8, 6}, {0, 0, 3, 2}},
    {"left of the bitmap", {-3, 0, 0, 2}, {0, 0, 3, 2}},
    {"below the bitmap", {0, 5, 3, 7}, {0, 0, 3, 2}},
    {"source partly outside", {1, 1, 4, 3}, {-1, 1, 2, 3}},
    {"part of the source", {4, 2, 6, 3}, {1, 1, 3, 2}},
};

// Destination pixel (x, y) takes source pixel (x + dx, y + dy) where both exist.
TBitmap Reference(const Placement& place, const gfxtest::RopFormula& rop, const TBitmap& pattern) {
  TBitmap dest = FromArt(kDest);
  const TBitmap source = FromArt(kSource);
  for (int y = place.dest.Top; y < place.dest.Bottom; ++y)
    for (int x = place.dest.Left; x < place.dest.Right; ++x) {
      // For "clipped top-left", destination (0, 0) maps to source (0 + 1 + 0, 0 + 1 + 0) = (1, 1),
      // the D.
      const int sx = x - place.dest.Left + place.source.Left, sy = y - place.dest.Top + place.source.Top;
      if (x < 0 || y < 0 || x >= dest.Width() || y >= dest.Height()) continue;
      // For "source partly outside", column 1 maps to source column -1 and row 2 to source row 2,
      // so just (2, 1) and (3, 1) change, taking C and D.
      if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
      // The pattern is indexed by destination coordinates, so it is anchored at the bitmap's
      // origin and not at the rectangle's corner. The skip above has already ruled out negative x
      // and y, for which % would give a negative index.
      dest.SetPixel(x, y, rop.formula(pattern.GetPixel(x % 8, y % 8), source.GetPixel(sx, sy), dest.GetPixel(x, y)));
    }
  return dest;
}

TEST_P(Blit, EveryOperationAndPlacementMatchesTheReference) {
  const TBitmap pattern = FromArt(kPattern), source = FromArt(kSource);
  for (const gfxtest::RopFormula& rop : gfxtest::CopyModes())
    for (const Placement& place : kPlacements) {
      // Each combination starts from a fresh destination, because operations that read the
      // destination would otherwise build on the previous result.
      TBitmap dest = FromArt(kDest);
      dest.Canvas().CopyMode = rop.op;
      dest.Canvas().Brush.Bitmap = &pattern;
      dest.Canvas().CopyRect(place.dest, source, place.source);
      EXPECT_ART(dest, ToArt(Reference(place, rop, pattern))) << rop.name << ", " << place.name;
    }
}

TEST_P(Blit, DrawPlacesTheWholeBitmap) {
  TBitmap dest = FromArt({"....", "....", "...."});
  // The source's left column falls off at x = -1, so 2 and 4 land in column 0 of rows 1 and 2. The
  // second Draw, at (3, 2), has room for the 1 alone.
  dest.Canvas().Draw(-1, 1, FromArt({"12", "34"}));
  EXPECT_EQ(ToArt(dest), (Art{"....", "2...", "4..."}));
  dest.Canvas().Draw(3, 2, FromArt({"12", "34"}));
  EXPECT_EQ(ToArt(dest), (Art{"....", "2...", "4..1"}));
}

TEST_P(Blit, EmptyBitmapOrRectangleDrawsNothing) {
  TBitmap dest = FromArt({"123", "456"});
  // Three ways of being empty: no size at all, no width but a height of five, and a rectangle
  // whose left and right edges coincide.
  dest.Canvas().Draw(0, 0, TBitmap());
  dest.Canvas().Draw(0, 0, TBitmap(0, 5));
  dest.Canvas().CopyRect({1, 1, 1, 2}, FromArt({"99"}), {0, 0, 0, 1});
  EXPECT_EQ(ToArt(dest), (Art{"123", "456"}));
}

TEST_P(Blit, SwappedCornersCoverTheSameRectangleUnmirrored) {
  const TBitmap source = FromArt({"123", "456"});
  for (const TRect& corners : {TRect{3, 2, 0, 0}, TRect{0, 2, 3, 0}, TRect{3, 0, 0, 2}}) {
    TBitmap dest = FromArt({"....", "...."});
    // The destination has the same corners swapped as the source, shifted one pixel to the right:
    // {3, 2, 0, 0} goes to {4, 2, 1, 0}. Columns 1 to 3 are covered and column 0 stays white.
    dest.Canvas().CopyRect({corners.Left + 1, corners.Top, corners.Right + 1, corners.Bottom}, source, corners);
    EXPECT_EQ(ToArt(dest), (Art{".123", ".456"}));
  }
}

TEST_P(Blit, CopyOntoItselfReadsTheOriginalPixels) {
  struct Case {
    const char* name;
    TRect dest, source;
    Art expected;
  };
  // Source and destination overlap in the first two cases, where the direction of copying matters:
  // moving "1234" right one pixel at a time from the left would smear it into "11111".
  const Case cases[] = {
      {"right", {1, 0, 5, 2}, {0, 0, 4, 2}, {"11234", "##rgb"}},
      {"left", {0, 0, 4, 2}, {1, 0, 5, 2}, {"234..", "rgbyy"}},
      {"down", {0, 1, 5, 2}, {0, 0, 5, 1}, {"1234.", "1234."}},
      {"up", {0, 0, 5, 1}, {0, 1, 5, 2}, {"#rgby", "#rgby"}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = FromArt({"1234.", "#rgby"});
    bitmap.Canvas().CopyRect(c.dest, bitmap, c.source);
    EXPECT_ART(bitmap, c.expected) << c.name;
  }
  // The last pixel tells the two readings apart: b combined with the original g gives c, while b
  // combined with the already changed y would give white.
  TBitmap bitmap = FromArt({"#rgb"});
  bitmap.Canvas().CopyMode = SRCPAINT;
  bitmap.Canvas().CopyRect({1, 0, 4, 1}, bitmap, {0, 0, 3, 1});
  EXPECT_EQ(ToArt(bitmap), (Art{"#ryc"}));  // # | r, r | g, g | b from the original row
}

TEST_P(Blit, InvertOnItselfExchangesBlackAndWhite) {
  TBitmap mask = FromArt({"#..#", ".##."});
  mask.Canvas().CopyMode = DSTINVERT;
  // DSTINVERT takes nothing from the source, so the mask can serve as both; the source just sets
  // the area to invert.
  mask.Canvas().Draw(0, 0, mask);
  EXPECT_EQ(ToArt(mask), (Art{".##.", "#..#"}));
}

TEST(CanvasState, PersistsWithTheBitmap) {
  TBitmap bitmap(2, 1);
  const TBitmap pattern(8, 8);
  bitmap.Canvas().CopyMode = SRCAND;
  bitmap.Canvas().Brush.Color = gfx::clBlack;
  bitmap.Canvas().Brush.Bitmap = &pattern;
  bitmap.Canvas().MoveTo(3, 4);
  // A second canvas on the same bitmap must see what was set through the first, since the state
  // belongs to the bitmap. The pen colour was not set, so it shows its default, and a new bitmap
  // starts with SRCCOPY.
  gfx::TCanvas view(bitmap);
  EXPECT_EQ(view.CopyMode, SRCAND);
  EXPECT_EQ(view.Brush.Color, gfx::clBlack);
  EXPECT_EQ(view.Brush.Bitmap, &pattern);
  EXPECT_EQ(view.PenPos, (gfx::TPoint{3, 4}));
  EXPECT_EQ(view.Pen.Color, gfx::clBlack);
  EXPECT_EQ(TBitmap(1, 1).CanvasState.CopyMode, SRCCOPY);
}

}  // namespace
