#include "gfx/bitmap.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "pixel_art.h"

namespace {

using gfxtest::Art;
using gfxtest::FromArt;
using gfxtest::ToArt;

TEST(Bitmap, ResizeKeepsTheSharedAreaAndMakesNewAreaWhite) {
  struct Case {
    int width, height;
    Art expected;
  };
  const Case cases[] = {
      {4, 3, {"12..", "34..", "...."}},
      {1, 2, {"1", "3"}},
      {3, 1, {"12."}},
      {0, 5, {"", "", "", "", ""}},
      {-2, -1, {}},
  };
  for (const Case& c : cases) {
    gfx::TBitmap bitmap = FromArt({"12", "34"});
    bitmap.SetSize(c.width, c.height);
    EXPECT_EQ(ToArt(bitmap), c.expected) << c.width << "x" << c.height;
    EXPECT_EQ(bitmap.Empty(), c.width <= 0 || c.height <= 0);
  }
}

TEST(Bitmap, ColoursAndPixels) {
  EXPECT_EQ(gfx::PixelFromColor(0x00332211), 0x112233u);  // 0x00BBGGRR to 0x00RRGGBB
  EXPECT_EQ(gfx::ColorFromPixel(0x112233), 0x00332211u);
  EXPECT_EQ(gfx::PixelFromColor(gfx::clWhite), gfx::kWhitePixel);
  EXPECT_EQ(gfx::TBitmap(2, 2).GetPixel(1, 1), gfx::kWhitePixel);
  EXPECT_THROW(gfx::TBitmap(2, 2).GetPixel(2, 0), base::ERangeError);
  gfx::TBitmap bitmap(1, 1);
  bitmap.SetPixel(0, 0, 0xFF123456);
  EXPECT_EQ(bitmap.GetPixel(0, 0), 0x123456u);
}

}  // namespace
