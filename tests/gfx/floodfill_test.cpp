// FloodFill: 4-connected, up to pixels of the border colour, without recursion.
#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "pixel_art.h"

namespace {

using gfx::TBitmap;
using gfx::TPoint;
using gfxtest::Art;
using gfxtest::FromArt;
using gfxtest::ToArt;

GFXTEST_BOTH_PATHS_SUITE(Flood);

TEST_P(Flood, FillsThrough4ConnectedPixelsUpToTheBorder) {
  struct Case {
    const char* name;
    Art start;
    TPoint seed;
    gfx::TColor border;
    Art expected;
  };
  const gfx::TColor black = gfx::clBlack, blue = 0xFF0000;
  const Case cases[] = {
      {"enclosed", {"......", ".####.", ".#..#.", ".####."}, {2, 2}, black, {"......", ".####.", ".#gg#.", ".####."}},
      {"outside of a box", {"......", ".####.", ".#..#.", ".####."}, {0, 0}, black,
       {"gggggg", "g####g", "g#..#g", "g####g"}},
      {"no leak through a diagonal", {"..#...", ".#....", "#.....", "......"}, {0, 0}, black,
       {"gg#...", "g#....", "#.....", "......"}},
      {"other colours are filled", {"r.bbb.", "gmb.bb", "bbb..."}, {0, 0}, blue, {"ggbbb.", "ggb.bb", "bbb..."}},
      {"through pixels already of the fill colour", {"..g..", "##g##", "..g.."}, {0, 0}, black,
       {"ggggg", "##g##", "ggggg"}},
      {"seed on the border", {"#...", "...."}, {0, 0}, black, {"#...", "...."}},
      // The rows above and below a seed on the border are not its neighbours' to fill.
      {"seed on a border line", {"....", "....", "####", "...."}, {1, 2}, black, {"....", "....", "####", "...."}},
      {"seed outside", {"....", "...."}, {4, 0}, black, {"....", "...."}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = FromArt(c.start);
    bitmap.Canvas().Brush.Color = 0x00FF00;
    bitmap.Canvas().FloodFill(c.seed.X, c.seed.Y, c.border);
    EXPECT_ART(bitmap, c.expected) << c.name;
  }
}

// Within a region the fill paints and passes only the region's pixels: a part connected only
// around the outside of the region stays as it was.
TEST_P(Flood, FillsWithinARegionOnly) {
  const gfx::TRowPiece pieces[] = {{0, 3}, {1, 5}, {}, {0, 6}};
  const gfx::TRowRegion region{1, pieces};
  const Art start = {"......", "..#...", "..#...", "......", "......"};
  struct Case {
    const char* name;
    TPoint seed;
    gfx::TColor brush;
    Art expected;
  };
  const Case cases[] = {
      {"from the left of the wall", {0, 1}, 0x00FF00, {"......", "gg#...", ".g#...", "......", "......"}},
      {"from the right, painting the border colour", {3, 2}, gfx::clBlack, {"......", "..#...", "..###.", "......", "......"}},
      {"a row of the region cut off by an empty one", {5, 4}, 0x00FF00, {"......", "..#...", "..#...", "......", "gggggg"}},
      {"seed outside the region", {4, 1}, 0x00FF00, start},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = FromArt(start);
    bitmap.Canvas().Brush.Color = c.brush;
    bitmap.Canvas().FloodFill(c.seed.X, c.seed.Y, gfx::clBlack, region);
    EXPECT_ART(bitmap, c.expected) << c.name;
  }
}

// The fan mask: a black line across a white mask, and the part on the seed's side filled black.
TEST_P(Flood, LineAndFillSplitAMask) {
  TBitmap mask(8, 6);
  mask.Canvas().Brush.Color = gfx::clBlack;
  mask.Canvas().MoveTo(-1, 6);
  mask.Canvas().LineTo(8, -1);
  mask.Canvas().FloodFill(7, 5, gfx::clBlack);
  EXPECT_ART(mask, (Art{".......#", ".....###", "....####", "...#####", ".#######", "########"}));
}

TEST_P(Flood, PatternBrushIsAnchoredAtTheOrigin) {
  const TBitmap pattern = FromArt({"r.", ".r"});
  TBitmap bitmap = FromArt({"####", "#..#", "#..#", "####"});
  bitmap.Canvas().Brush.Bitmap = &pattern;
  bitmap.Canvas().FloodFill(1, 1, gfx::clBlack);
  EXPECT_EQ(ToArt(bitmap), (Art{"####", "#r.#", "#.r#", "####"}));
}

// A serpentine path through a full-screen bitmap: a recursive fill would need a frame per pixel.
TEST_P(Flood, ScreenSizedSerpentineFillsEverything) {
  const int width = 1920, height = 1080;
  TBitmap bitmap(width, height);
  bitmap.Canvas().Brush.Color = gfx::clBlack;
  for (int x = 1; x < width; x += 2) {
    const int gap = (x / 2) % 2 == 0 ? height - 1 : 0;  // walls open alternately at the bottom and top
    bitmap.Canvas().FillRect({x, 0, x + 1, height});
    bitmap.SetPixel(x, gap, gfx::kWhitePixel);
  }
  bitmap.Canvas().Brush.Color = 0x00FF00;
  bitmap.Canvas().FloodFill(0, 0, gfx::clBlack);
  long long green = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) green += bitmap.GetPixel(x, y) == 0x00FF00;
  EXPECT_EQ(green, static_cast<long long>(width / 2) * height + width / 2);
}

}  // namespace
