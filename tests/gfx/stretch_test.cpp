// StretchDraw and CopyRect between rectangles of different sizes: hand-computed scalings, and a
// per-pixel reference on a larger picture for the exact stepping and the clipping.
#include <gtest/gtest.h>

#include <random>

#include "gfx/canvas.h"
#include "pixel_art.h"

namespace {

using gfx::TBitmap;
using gfx::TRect;
using gfxtest::Art;
using gfxtest::FromArt;
using gfxtest::ToArt;

GFXTEST_BOTH_PATHS_SUITE(Stretch);

// Destination pixel k of a band samples the source pixel under its centre.
TEST_P(Stretch, DropsOrRepeatsPixels) {
  struct Case {
    const char* name;
    Art source;
    TRect dest;
    Art expected;
  };
  // Pixel k samples floor((2k + 1) * source width / (2 * target width)). Halving four pixels gives
  // 4 / 4 = 1 and 12 / 4 = 3, hence "24"; three to five gives 0, 0, 1, 2, 2. Clipping must not
  // restart k: with the left edge at -2, the first visible pixel is k = 2, which samples 10 / 8 =
  // 1.
  const Case cases[] = {
      {"double", {"12"}, {0, 0, 4, 1}, {"1122.."}},
      {"halve", {"1234"}, {0, 0, 2, 1}, {"24...."}},
      {"three to five", {"123"}, {0, 0, 5, 1}, {"11233."}},
      {"clipped left", {"12"}, {-2, 0, 2, 1}, {"22...."}},
      {"clipped right", {"123"}, {3, 0, 8, 1}, {"...112"}},
      {"swapped corners", {"12"}, {4, 1, 0, 0}, {"1122.."}},
      {"zero width", {"12"}, {2, 0, 2, 1}, {"......"}},
      {"zero height", {"12"}, {0, 0, 4, 0}, {"......"}},
      {"empty bitmap", {}, {0, 0, 4, 1}, {"......"}},
  };
  for (const Case& c : cases) {
    TBitmap dest = FromArt({"......"});
    dest.Canvas().StretchDraw(c.dest, FromArt(c.source));
    EXPECT_ART(dest, c.expected) << c.name;
  }
}

TEST_P(Stretch, ScalesBothAxesWithTheCopyMode) {
  TBitmap dest = FromArt({"rrrrrr", "rrrrrr", "rrrrrr"});
  // Four columns share two source columns evenly, while three rows sample source rows 0, 1, 1, so
  // the yellow row appears twice.
  dest.Canvas().StretchDraw({1, 0, 5, 3}, FromArt({"#.", "y."}));
  EXPECT_EQ(ToArt(dest), (Art{"r##..r", "ryy..r", "ryy..r"}));
  // From here each pixel is ANDed with what the first stretch left. Yellow and magenta have only
  // red in common, so the "yy" pixels turn red, and white takes the source colour.
  dest.Canvas().CopyMode = SRCAND;
  dest.Canvas().StretchDraw({0, 0, 6, 3}, FromArt({"g", "m"}));  // rows sample g, m, m
  EXPECT_EQ(ToArt(dest), (Art{"###gg#", "rrrmmr", "rrrmmr"}));
}

// CopyRect takes the pixels the sampled source point lies in; outside the source they stay.
TEST_P(Stretch, CopyRectScalesAndClipsToTheSource) {
  TBitmap dest = FromArt({"......", "......"});
  // Source columns -1, 0 and 1 each cover two target columns. Column -1 is outside the picture, so
  // the first two pixels keep their white; both target rows sample source row 0.
  dest.Canvas().CopyRect({0, 0, 6, 2}, FromArt({"123", "456"}), {-1, 0, 2, 1});
  EXPECT_EQ(ToArt(dest), (Art{"..1122", "..1122"}));
}

// Reference: destination (x, y) of rectangle to samples source
// (from.Left + floor((2(x - to.Left) + 1) * fromWidth / (2 * toWidth)), likewise y).
TBitmap ReferenceStretch(const TBitmap& start, const TRect& to, const TBitmap& source, const TRect& from) {
  // Expects both rectangles with their corners in order. An empty target never enters the loops,
  // so nothing divides by zero.
  TBitmap dest = start;
  const long long tw = to.Right - to.Left, th = to.Bottom - to.Top;
  const long long fw = from.Right - from.Left, fh = from.Bottom - from.Top;
  for (int y = std::max(to.Top, 0); y < std::min(to.Bottom, dest.Height()); ++y)
    for (int x = std::max(to.Left, 0); x < std::min(to.Right, dest.Width()); ++x) {
      // x is never left of to.Left, so the product is not negative and plain division already
      // rounds down; from.Left, which may be negative, is added afterwards. For {3, 4, 40, 28}
      // from {-5, -3, 20, 30}, x = 9 gives 325 / 74 = 4 and source column -1, while x = 10 gives
      // 375 / 74 = 5 and column 0, the first one painted.
      const long long sx = from.Left + (2 * (x - to.Left) + 1) * fw / (2 * tw);
      const long long sy = from.Top + (2 * (y - to.Top) + 1) * fh / (2 * th);
      if (sx >= 0 && sy >= 0 && sx < source.Width() && sy < source.Height())
        dest.SetPixel(x, y, source.GetPixel(static_cast<int>(sx), static_cast<int>(sy)));
    }
  return dest;
}

TEST_P(Stretch, MatchesTheReferenceOnOddSizes) {
  std::mt19937 random(3);
  // The target begins with random pixels too, so one painted where it should have stayed shows up.
  TBitmap source(37, 23), start(41, 29);
  for (TBitmap* b : {&source, &start})
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) b->SetPixel(x, y, random() & 0xFFFFFF);
  // The sizes mostly have no whole ratio, so an error in the stepping builds up into a wrong
  // pixel. The cases include targets one pixel high or wide, source edges outside the picture, and
  // one source pixel spread over the whole target.
  const struct {
    TRect to, from;
  } cases[] = {
      {{0, 0, 41, 29}, {0, 0, 37, 23}},    {{-13, -7, 60, 40}, {0, 0, 37, 23}}, {{5, 3, 17, 9}, {0, 0, 37, 23}},
      {{2, 1, 39, 2}, {4, 5, 30, 20}},     {{0, 0, 1, 29}, {0, 0, 37, 23}},     {{3, 4, 40, 28}, {-5, -3, 20, 30}},
      {{-100, 0, 41, 29}, {0, 0, 37, 23}}, {{0, 0, 41, 29}, {36, 22, 37, 23}},
  };
  for (const auto& c : cases) {
    TBitmap dest = start;
    dest.Canvas().CopyRect(c.to, source, c.from);
    const TBitmap expected = ReferenceStretch(start, c.to, source, c.from);
    // Counting gives one message for a case instead of up to 1189, one for each pixel.
    int wrong = 0;
    for (int y = 0; y < dest.Height(); ++y)
      for (int x = 0; x < dest.Width(); ++x) wrong += dest.GetPixel(x, y) != expected.GetPixel(x, y);
    EXPECT_EQ(wrong, 0) << "to (" << c.to.Left << "," << c.to.Top << "," << c.to.Right << "," << c.to.Bottom
                        << ") from (" << c.from.Left << "," << c.from.Top << "," << c.from.Right << ","
                        << c.from.Bottom << ")";
  }
}

TEST_P(Stretch, OntoItselfReadsTheOriginalPixels) {
  TBitmap bitmap = FromArt({"12..", "34.."});
  // Painting in place from left to right would put 1 over the 2 in column 1 before column 2
  // samples it, and the row would come out as "1111".
  bitmap.Canvas().CopyRect({0, 0, 4, 2}, bitmap, {0, 0, 2, 2});
  EXPECT_ART(bitmap, (Art{"1122", "3344"}));
}

}  // namespace
