/*
 * Tests how a bitmap holds its pixels: what resizing keeps, who owns the memory and how colours
 * map to pixel values. FromArt builds a bitmap from rows of letters and ToArt turns it back, so
 * the tests can compare whole pictures. The sharing test is one sequence in which later checks
 * depend on earlier writes to the same memory.
 */
#include "gfx/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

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
  // A zero width still leaves five empty rows, while negative sizes give no rows at all.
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

TEST(Bitmap, OverForeignPixelsSharesThemUntilCopiedOrResized) {
  const gfx::TBitmap art = FromArt({"123", "456"});
  std::vector<gfx::Pixel> memory(art.Bits(), art.Bits() + 6);
  gfx::TBitmap over = gfx::TBitmap::Over(memory.data(), 3, 2);
  EXPECT_EQ(ToArt(over), (Art{"123", "456"}));
  // Pixel (2, 1) in rows of three is index 1 * 3 + 2 = 5.
  over.SetPixel(2, 1, 0);
  EXPECT_EQ(memory[5], 0u) << "drawing reaches the foreign pixels";
  over.SetSize(3, 2);
  EXPECT_EQ(over.Bits(), memory.data()) << "the same size keeps them";

  gfx::TBitmap copy = over;
  gfx::TBitmap assigned(1, 1);
  assigned = over;
  // Both were copied after the black pixel was drawn, hence the # in their last place.
  for (gfx::TBitmap* owned : {&copy, &assigned}) {
    EXPECT_EQ(ToArt(*owned), (Art{"123", "45#"}));
    owned->SetPixel(0, 0, 0);
  }
  EXPECT_EQ(memory[0], art.GetPixel(0, 0)) << "copies own their pixels";

  gfx::TBitmap moved = std::move(over);
  EXPECT_EQ(moved.Bits(), memory.data());
  moved.SetSize(2, 2);
  EXPECT_NE(moved.Bits(), memory.data());
  EXPECT_EQ(ToArt(moved), (Art{"12", "45"})) << "another size owns a copy";
  moved.SetPixel(0, 0, 0);
  EXPECT_EQ(memory[0], art.GetPixel(0, 0));
}

TEST(Bitmap, ColoursAndPixels) {
  EXPECT_EQ(gfx::PixelFromColor(0x00332211), 0x112233u);  // 0x00BBGGRR to 0x00RRGGBB
  EXPECT_EQ(gfx::ColorFromPixel(0x112233), 0x00332211u);
  EXPECT_EQ(gfx::PixelFromColor(gfx::clWhite), gfx::kWhitePixel);
  EXPECT_EQ(gfx::TBitmap(2, 2).GetPixel(1, 1), gfx::kWhitePixel);
  EXPECT_THROW(gfx::TBitmap(2, 2).GetPixel(2, 0), base::ERangeError);
  gfx::TBitmap bitmap(1, 1);
  // The top byte is dropped when the pixel is stored.
  bitmap.SetPixel(0, 0, 0xFF123456);
  EXPECT_EQ(bitmap.GetPixel(0, 0), 0x123456u);
}

}  // namespace
