// The mask transitions compose each frame in one pass per row when they can; the five raster
// operations they stand for, run with the fast paths off, must leave the same screen, work and
// mask bitmaps after every call.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/fixture.h"
#include "gfx/span.h"

namespace effects::test {
namespace {

bool SamePixels(gfx::TBitmap& a, gfx::TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Scanline(y), a.Scanline(y) + a.Width(), b.Scanline(y))) return false;
  return true;
}

TEST(MaskComposition, EveryCallEqualsTheFiveRasterOperations) {
  const effects::test::Setup cases[] = {
      {34, 37, 23, 37, 23},                    // the place is the whole screen; rows end off the vector width
      {35, 37, 23, 60, 40, 11, 9},             // inside a larger screen
      {36, 21, 30, 40, 40, 0, 0, 5, 5},        // taller than wide
      {37, 30, 21, 30, 21, 0, 0, 3, 3},
      {38, 30, 21, 64, 25, 34, 4},             // touching the right and bottom edges
      {39, 37, 23, 30, 20, -5, 3},             // partly off the screen: clipped
      {34, 40, 20, 100, 60, 0, 0, 4, 4, true}, // full screen
  };
  for (const effects::test::Setup& setup : cases) {
    auto fast = MakeEffect(setup), slow = MakeEffect(setup);
    for (int call = 1; call <= 200; ++call) {
      gfx::SetFastPaths(true);
      const bool running = fast->Step();
      gfx::SetFastPaths(false);
      EXPECT_EQ(slow->Step(), running);
      gfx::SetFastPaths(true);
      ASSERT_TRUE(SamePixels(fast->ScreenBitmap(), slow->ScreenBitmap())) << "type " << setup.type << " call " << call;
      ASSERT_TRUE(SamePixels(fast->WorkBitmap(), slow->WorkBitmap())) << "type " << setup.type << " call " << call;
      ASSERT_TRUE(SamePixels(fast->MaskBitmap(), slow->MaskBitmap())) << "type " << setup.type << " call " << call;
      if (!running) break;
    }
  }
}

}  // namespace
}  // namespace effects::test
