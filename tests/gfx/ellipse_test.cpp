// Ellipse: the pixels whose centres lie inside the ellipse inscribed in the box; those with a
// 4-neighbour outside form the pen outline, the rest take the brush.
#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "pixel_art.h"

namespace {

using gfx::TBitmap;
using gfx::TRect;
using gfxtest::Art;
using gfxtest::FromArt;
using gfxtest::ToArt;

GFXTEST_BOTH_PATHS_SUITE(Ellipse);

TBitmap Red(int width, int height) {
  TBitmap bitmap(width, height);
  bitmap.Canvas().Brush.Color = 0x0000FF;
  bitmap.Canvas().FillRect({0, 0, width, height});
  bitmap.Canvas().Brush.Color = 0x00FF00;  // green inside
  return bitmap;
}

TEST_P(Ellipse, FillsItsBoxWithBrushInsideAndPenOutline) {
  const Art pictures[] = {
      {"#"},
      {"##", "##"},
      {"r###r", "#ggg#", "#ggg#", "#ggg#", "r###r"},
      {"r####r", "#gggg#", "#gggg#", "r####r"},
      {"rr#####rr", "##ggggg##", "#ggggggg#", "##ggggg##", "rr#####rr"},
      {"r#r", "#g#", "#g#", "#g#", "#g#", "#g#", "r#r"},
  };
  for (const Art& picture : pictures) {
    const int width = static_cast<int>(picture[0].size()), height = static_cast<int>(picture.size());
    TBitmap bitmap = Red(width + 2, height + 2);
    bitmap.Canvas().Ellipse({1, 1, width + 1, height + 1});
    Art expected(height + 2, std::string(width + 2, 'r'));
    for (int y = 0; y < height; ++y) expected[y + 1].replace(1, width, picture[y]);
    EXPECT_ART(bitmap, expected);
  }
}

// A clipped ellipse shows exactly the part of the whole one that falls on the bitmap.
TEST_P(Ellipse, ClippedEllipseIsACropOfTheWholeOne) {
  const TRect boxes[] = {{0, 0, 9, 5}, {0, 0, 14, 11}, {0, 0, 3, 20}};
  const struct {
    int x, y;
  } offsets[] = {{-4, -2}, {3, 2}, {-1, 4}, {5, -6}};
  for (const TRect& box : boxes) {
    TBitmap whole = Red(box.Right, box.Bottom);
    whole.Canvas().Ellipse(box);
    for (const auto& offset : offsets) {
      TBitmap part = Red(6, 5);
      part.Canvas().Ellipse({box.Left + offset.x, box.Top + offset.y, box.Right + offset.x, box.Bottom + offset.y});
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
          const int wx = x - offset.x, wy = y - offset.y;
          const bool onWhole = wx >= 0 && wy >= 0 && wx < whole.Width() && wy < whole.Height();
          EXPECT_EQ(part.GetPixel(x, y), onWhole ? whole.GetPixel(wx, wy) : gfx::Pixel{0xFF0000})
              << "box " << box.Right << "x" << box.Bottom << " at " << offset.x << "," << offset.y << " pixel " << x
              << "," << y;
        }
    }
  }
}

TEST_P(Ellipse, SwappedCornersAndEmptyBoxes) {
  TBitmap swapped = Red(7, 7), straight = Red(7, 7);
  swapped.Canvas().Ellipse({6, 5, 1, 0});
  straight.Canvas().Ellipse({1, 0, 6, 5});
  EXPECT_EQ(ToArt(swapped), ToArt(straight));
  TBitmap untouched = Red(4, 4);
  untouched.Canvas().Ellipse({2, 2, 2, 2});
  untouched.Canvas().Ellipse({1, 0, 3, 0});
  EXPECT_EQ(ToArt(untouched), ToArt(Red(4, 4)));
}

// The iris mask: a white ellipse on black. The brush pattern inside is anchored at the origin.
TEST_P(Ellipse, PatternBrushInside) {
  const TBitmap pattern = FromArt({"#.", ".#"});
  TBitmap bitmap = Red(7, 7);
  bitmap.Canvas().Brush.Bitmap = &pattern;
  bitmap.Canvas().Ellipse({0, 0, 5, 5});
  EXPECT_ART(bitmap, (Art{"r###rrr", "##.##rr", "#.#.#rr", "##.##rr", "r###rrr", "rrrrrrr", "rrrrrrr"}));
}

}  // namespace
