// The component: defaults, sizes, preparing a transition, tiling, the step cycle, the brushes.
#include "effects/bgeffect/bgeffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/fixture.h"
#include "helpers/allocation_count.h"

namespace effects::test {
namespace {

TEST(BgEffect, StartsWithItsDefaults) {
  base::TComponent owner(nullptr);
  auto* fx = new TBgEffect(&owner);  // the owner frees it
  EXPECT_EQ(fx->Owner(), &owner);
  EXPECT_EQ(fx->EffectType(), 0);
  EXPECT_EQ(fx->StepX(), 1);
  EXPECT_EQ(fx->StepY(), 1);
  EXPECT_EQ(fx->Width(), 0);
  EXPECT_EQ(fx->Height(), 0);
  EXPECT_FALSE(fx->Tiled());
  EXPECT_FALSE(fx->Moved());
  EXPECT_FALSE(fx->MovedHV());
  EXPECT_EQ(fx->PosX(), 0);
  EXPECT_EQ(fx->PosY(), 0);
  EXPECT_EQ(fx->BgColor(), gfx::clBlack);
  EXPECT_FALSE(fx->FullScreen());
  EXPECT_FALSE(fx->State().Running);
  EXPECT_TRUE(fx->State().RestoreFirst);
  // No size has been set, so width and height are 0 and the bitmap holds no pixels.
  EXPECT_TRUE(fx->ScreenBitmap().Empty());
}

TEST(BgEffect, SizeSettersResizeTheScreenBitmapsKeepingTheirPixels) {
  TBgEffect fx(nullptr);
  fx.SetWidth(4);
  fx.SetHeight(3);
  // Only the 4 x 3 area exists at this point, so the later widening to 6 adds columns 4 and 5 that
  // were never filled.
  Fill(fx.SavedBitmap(), kOld);
  fx.SetWidth(6);
  for (gfx::TBitmap* b : {&fx.SavedBitmap(), &fx.ScreenBitmap(), &fx.NewScreenBitmap()}) {
    EXPECT_EQ(b->Width(), 6);
    EXPECT_EQ(b->Height(), 3);
  }
  // Column 3 is the last old one and keeps its fill; column 4 is the first new one and comes up
  // white.
  EXPECT_EQ(fx.SavedBitmap().GetPixel(3, 2), kOld);
  EXPECT_EQ(fx.SavedBitmap().GetPixel(4, 2), gfx::kWhitePixel);
  // The size setters leave the picture's own bitmap alone.
  EXPECT_TRUE(fx.ImageBitmap().Empty());
}

// Walks the eight 8 x 8 patterns from sparse to dense. Each must be pure black and white, have an
// exact inverse, and contain the black cells of the pattern before it, so that cells once black
// stay black as the index rises.
TEST(BgEffect, PatternBrushesHoldTheDitherPatternsAndTheirInverses) {
  TBgEffect fx(nullptr);
  const int blackCounts[8] = {4, 8, 16, 32, 40, 48, 56, 60};
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(testing::Message() << "pattern " << i);
    const gfx::TBitmap& pattern = fx.State().Patterns.Bitmaps[i];
    const gfx::TBitmap& inverse = fx.State().InversePatterns.Bitmaps[i];
    // Compares addresses, not pixels: a brush must point at the bitmap held in the same state, not
    // at a copy of it.
    EXPECT_EQ(fx.State().Patterns.Brushes[i].Bitmap, &pattern);
    EXPECT_EQ(fx.State().InversePatterns.Brushes[i].Bitmap, &inverse);
    int black = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const gfx::Pixel p = pattern.GetPixel(x, y);
        ASSERT_TRUE(p == gfx::kBlackPixel || p == gfx::kWhitePixel);
        // The exclusive or with the mask swaps black and white, the only two values the assertion
        // above lets through.
        EXPECT_EQ(inverse.GetPixel(x, y), p ^ gfx::kPixelMask);
        black += p == gfx::kBlackPixel;
        if (i > 0 && fx.State().Patterns.Bitmaps[i - 1].GetPixel(x, y) == gfx::kBlackPixel) {
          EXPECT_EQ(p, gfx::kBlackPixel) << "black cells grow: (" << x << ", " << y << ")";
        }
      }
    EXPECT_EQ(black, blackCounts[i]);
  }
  // Pattern 1's rows 00 44 00 11 ...: row 1 has black at x = 1 and 5, row 3 at x = 3 and 7.
  const gfx::TBitmap& p1 = fx.State().Patterns.Bitmaps[1];
  // The leftmost pixel is the high bit: 0x44 is 01000100, black at x = 1 and 5. A mirrored reading
  // would give 2 and 6 and fail here.
  EXPECT_EQ(p1.GetPixel(1, 1), gfx::kBlackPixel);
  EXPECT_EQ(p1.GetPixel(3, 3), gfx::kBlackPixel);
  EXPECT_EQ(p1.GetPixel(1, 3), gfx::kWhitePixel);
}

TEST(BgEffect, CutShowsThePictureAtOnceOverThePreviousScreen) {
  // The values are type, picture size 3 x 2, screen size 6 x 4 and position (2, 1), so the picture
  // covers x 2 to 4 and y 1 to 2.
  auto fx = MakeEffect({1, 3, 2, 6, 4, 2, 1});
  EXPECT_FALSE(fx->Step());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inPlace = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(fx->ScreenBitmap().GetPixel(x, y), inPlace ? PicturePixel(x - 2, y - 1) : kOld);
      // When the transition has ended, the saved screen equals the shown one, ready to be the old
      // screen of the next transition.
      EXPECT_EQ(fx->SavedBitmap().GetPixel(x, y), fx->ScreenBitmap().GetPixel(x, y));
    }
  // The new screen has the background colour around the picture, while the shown screen keeps the
  // old pixels there: without full screen, only the picture's area is revealed.
  EXPECT_EQ(fx->NewScreenBitmap().GetPixel(0, 0), gfx::PixelFromColor(kBackground));
  EXPECT_EQ(fx->NewScreenBitmap().GetPixel(2, 1), PicturePixel(0, 0));
}

TEST(BgEffect, FullScreenRevealsTheWholeComposedScreen) {
  // Same geometry as the cut test, with steps of 4 and full screen on. The revealed area grows
  // from 3 x 2 at (2, 1) to 6 x 4 at (0, 0), so the surroundings turn to background instead of
  // staying old.
  auto fx = MakeEffect({1, 3, 2, 6, 4, 2, 1, 4, 4, true});
  EXPECT_FALSE(fx->Step());
  EXPECT_EQ(fx->PosX(), 0);
  EXPECT_EQ(fx->PosY(), 0);
  EXPECT_EQ(fx->State().AreaWidth, 6);
  EXPECT_EQ(fx->State().AreaHeight, 4);
  EXPECT_EQ(fx->ImageBitmap().Width(), 6);
  EXPECT_EQ(fx->WorkBitmap().Width(), 6);
  EXPECT_EQ(fx->MaskBitmap().Height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inPlace = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(fx->ScreenBitmap().GetPixel(x, y),
                inPlace ? PicturePixel(x - 2, y - 1) : gfx::PixelFromColor(kBackground));
    }
}

TEST(BgEffect, TypesOutsideTheTableNeverEndAndShowTheSavedScreen) {
  for (const int type : {0, 40, -5}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    auto fx = MakeEffect({type, 3, 2, 6, 4, 2, 1});
    // The green can only disappear if Step copies the saved screen over it.
    Fill(fx->ScreenBitmap(), 0x00FF00);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(fx->Step());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(fx->ScreenBitmap().GetPixel(x, y), kOld);
  }
}

TEST(BgEffect, EveryTransitionStartsFromZeroCounters) {
  auto fx = MakeEffect({29, 4, 4, 4, 4, 0, 0, 2, 2});
  // Leaves used counters behind and the first picture on the screen, which the next transition
  // takes as its old content.
  ASSERT_TRUE(RunSteps(*fx, 10).ended);
  fx->SetEffectType(2);
  Fill(fx->SourceBitmap(), 0x00FF00);
  ASSERT_TRUE(fx->Step());  // the first wipe frame, P = 0, shows none of the new picture
  EXPECT_EQ(fx->ScreenBitmap().GetPixel(0, 0), PicturePixel(0, 0));
  // One frame has advanced the horizontal counter from 0 by the step of 2; a leftover from the run
  // before would show up here.
  EXPECT_EQ(fx->State().ProgressX, 2);
  EXPECT_EQ(fx->State().ProgressY, 0);
}

TEST(BgEffect, StepLeavesTheScreenCanvasInItsPlainState) {
  for (const int type : {10, 34}) {
    auto fx = MakeEffect({type, 8, 8, 8, 8});
    // The transition must still be running, so the canvas is checked between two frames and not
    // after a final cleanup.
    ASSERT_TRUE(fx->Step());
    const gfx::TCanvasState& state = fx->ScreenBitmap().CanvasState;
    EXPECT_EQ(state.CopyMode, SRCCOPY);
    EXPECT_EQ(state.Brush.Bitmap, nullptr);
  }
}

TEST(BgEffect, StepAllocatesNothing) {
  for (const TTransitionInfo& t : TransitionTable()) {
    SCOPED_TRACE(t.Name);
    auto fx = MakeEffect({t.Type, 40, 30, 60, 50, 10, 10, 4, 4});
    // Type 1 ends on its first call, so false is accepted for it alone.
    ASSERT_TRUE(fx->Step() || t.Type == 1);  // the first call prepares, which may size bitmaps
    const long before = testhelpers::Allocations();
    RunSteps(*fx, 1000);
    EXPECT_EQ(testhelpers::Allocations() - before, 0);
  }
}

// A tile whose every pixel tells where in the tile it is; the expected screen is painted from
// the list of tile positions, in drawing order.
gfx::TBitmap ExpectedTiles(int width, int height, int tw, int th, const std::vector<gfx::TPoint>& tiles) {
  // Clips each tile to the screen: a 100 wide tile at x = -20 gives its columns 20 to 99 to screen
  // columns 0 to 79. Where tiles overlap, the later one wins.
  gfx::TBitmap expected(width, height);
  for (const gfx::TPoint& t : tiles)
    for (int y = std::max(t.Y, 0); y < std::min(t.Y + th, height); ++y)
      for (int x = std::max(t.X, 0); x < std::min(t.X + tw, width); ++x)
        expected.SetPixel(x, y, PicturePixel(x - t.X, y - t.Y));
  return expected;
}

TEST(BuildTiles, PlacesTheTilesOfEachLayout) {
  struct Case {
    const char* what;
    int posX, posY;
    bool moved, movedHV;
    std::vector<gfx::TPoint> tiles;
  };
  // Tiles are 100 x 80 on a 250 x 200 screen. With moved and movedHV, odd rows lie half a width
  // further left, at -70 against -20. With moved alone, odd columns lie half a height higher, at
  // -80 against -40. Without moved, movedHV has no effect and the grid runs back from the
  // position: 130 - 2 * 100 = -70 and 90 - 2 * 80 = -70.
  const Case cases[] = {
      {"rows offset sideways", 30, 0, true, true,
       {{-20, 0}, {80, 0}, {180, 0}, {-70, 80}, {30, 80}, {130, 80}, {230, 80}, {-20, 160}, {80, 160},
        {180, 160}}},
      {"columns lifted", 0, 0, true, false,
       {{0, -40}, {100, -80}, {200, -40}, {0, 40}, {100, 0}, {200, 40}, {0, 120}, {100, 80}, {200, 120},
        {0, 200}, {100, 160}, {200, 200}}},
      {"plain grid", 130, 90, false, true,
       {{-70, -70}, {30, -70}, {130, -70}, {230, -70}, {-70, 10}, {30, 10}, {130, 10}, {230, 10},
        {-70, 90}, {30, 90}, {130, 90}, {230, 90}, {-70, 170}, {30, 170}, {130, 170}, {230, 170}}},
      // 401 tiles left of x = -30: the tile there is an odd one, lifted.
      {"start far left keeps the alternation", -30 - 401 * 100, 0, true, false,
       {{-30, -80}, {70, -40}, {170, -80}, {-30, 0}, {70, 40}, {170, 0}, {-30, 80}, {70, 120}, {170, 80},
        {-30, 160}, {70, 200}, {170, 160}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fx = MakeEffect({1, 100, 80, 250, 200, c.posX, c.posY});
    fx->SetTiled(true);
    fx->SetMoved(c.moved);
    fx->SetMovedHV(c.movedHV);
    fx->SetFullScreen(true);  // ignored when tiled
    EXPECT_FALSE(fx->Step());
    EXPECT_EQ(fx->PosX(), 0);
    EXPECT_EQ(fx->State().AreaWidth, 250);
    EXPECT_EQ(fx->State().AreaHeight, 200);
    const gfx::TBitmap expected = ExpectedTiles(250, 200, 100, 80, c.tiles);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 250; ++x) {
        // The counter rises only on a mismatch and is shared by both bitmaps, so a broken layout
        // reports at most three pixels per case.
        if (fx->NewScreenBitmap().GetPixel(x, y) != expected.GetPixel(x, y) && wrong++ < 3)
          ADD_FAILURE() << "new screen pixel (" << x << ", " << y << ")";
        if (fx->ScreenBitmap().GetPixel(x, y) != expected.GetPixel(x, y) && wrong++ < 3)
          ADD_FAILURE() << "screen pixel (" << x << ", " << y << ")";
      }
  }
}

// With a 0 x 0 picture, stepping by the tile size makes no headway, yet the transition must end
// within 100 steps and show background everywhere.
TEST(BuildTiles, AnEmptyPictureLeavesThePlainBackground) {
  auto fx = MakeEffect({25, 0, 0, 6, 4, 0, 0, 2, 2});
  fx->SetTiled(true);
  ASSERT_TRUE(RunSteps(*fx, 100).ended);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(fx->ScreenBitmap().GetPixel(x, y), gfx::PixelFromColor(kBackground));
}

}  // namespace
}  // namespace effects::test
