// FillRect and InvertRect, with solid and pattern brushes.
#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "pixel_art.h"

namespace {

using gfx::TBitmap;
using gfx::TRect;
using gfxtest::Art;
using gfxtest::FromArt;
using gfxtest::ToArt;

GFXTEST_BOTH_PATHS_SUITE(Fill);

TEST_P(Fill, SolidBrushPaintsTheClippedRectangle) {
  struct Case {
    const char* name;
    TRect rect;
    Art expected;
  };
  // The right and bottom edges are exclusive: {1, 1, 3, 2} covers columns 1 and 2 of row 1. {3, 2,
  // 1, 1} names the same area with its corners exchanged and must paint the same pixels.
  const Case cases[] = {
      {"inside", {1, 1, 3, 2}, {"....", ".rr.", "...."}},
      {"clipped", {-2, 2, 9, 7}, {"....", "....", "rrrr"}},
      {"swapped corners", {3, 2, 1, 1}, {"....", ".rr.", "...."}},
      {"outside", {4, 0, 6, 3}, {"....", "....", "...."}},
      {"zero width", {2, 0, 2, 3}, {"....", "....", "...."}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = FromArt({"....", "....", "...."});
    bitmap.Canvas().Brush.Color = 0x0000FF;  // red as 0x00BBGGRR
    bitmap.Canvas().FillRect(c.rect);
    EXPECT_ART(bitmap, c.expected) << c.name;
  }
}

// Pixel (x, y) takes pattern cell (x mod 8, y mod 8) wherever the rectangle starts; a pattern
// smaller than 8 x 8 repeats inside the cell.
TEST_P(Fill, PatternBrushRepeatsFromTheBitmapOrigin) {
  // Black where x and y agree modulo 8, so in row 2 of the target the black pixels fall in columns
  // 2 and 10, and only column 10 is inside the rectangle.
  const TBitmap pattern = FromArt({"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..",
                                   "......#.", ".......#"});
  // Three pixels wide, it gives black in columns 0, 3 and 6 of the cell. The cell then starts
  // again at column 8, not 9, which gives "#..#..#.#..".
  const TBitmap small = FromArt({"#.."});
  TBitmap bitmap = FromArt({"rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr",
                            "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr"});
  bitmap.Canvas().Brush.Bitmap = &pattern;
  bitmap.Canvas().FillRect({3, 2, 11, 10});
  bitmap.Canvas().Brush.Bitmap = &small;
  bitmap.Canvas().FillRect({0, 0, 11, 1});
  EXPECT_ART(bitmap, (Art{"#..#..#.#..", "rrrrrrrrrrr", "rrr.......#", "rrr#.......", "rrr.#......",
                          "rrr..#.....", "rrr...#....", "rrr....#...", "rrr.....#..", "rrr......#."}));
}

TEST_P(Fill, InvertRectExchangesBlackAndWhiteAndComplementsColours) {
  TBitmap bitmap = FromArt({"#.rg", "bcmy"});
  bitmap.Canvas().InvertRect({0, 0, 4, 2});
  EXPECT_EQ(ToArt(bitmap), (Art{".#cm", "yrgb"}));
  // Clipped to columns 0 and 1 of row 1. A second inversion undoes the first, so "yr" turns back
  // into "bc" and the rest stays inverted.
  bitmap.Canvas().InvertRect({-1, 1, 2, 5});
  EXPECT_EQ(ToArt(bitmap), (Art{".#cm", "bcgb"}));
  // Complementing all 32 bits would set the top byte as well. Row 0 has been inverted just once,
  // so it would still show that.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap.GetPixel(x, 0) >> 24, 0u);
}

TEST_P(Fill, RegionsPaintEachRowsPieceClipped) {
  // Piece i belongs to row i counted from the region's first row, and an empty piece paints
  // nothing. Starting at row -1, {-2, 2} is lost above the bitmap and {1, 9} paints columns 1 to 3
  // of row 1.
  const gfx::TRowPiece pieces[] = {{-2, 2}, {}, {1, 9}};
  const gfx::TRowRegion region{-1, pieces};  // the first row lies above the bitmap
  TBitmap bitmap = FromArt({"....", "....", "...."});
  bitmap.Canvas().Brush.Color = 0x0000FF;
  bitmap.Canvas().FillRegion(region);
  EXPECT_EQ(ToArt(bitmap), (Art{"....", ".rrr", "...."}));
  // The same pieces from row 0: columns 0 and 1 of row 0, nothing in row 1, columns 1 to 3 of row
  // 2.
  bitmap.Canvas().InvertRegion({0, pieces});
  EXPECT_EQ(ToArt(bitmap), (Art{"##..", ".rrr", ".###"}));
}

}  // namespace
