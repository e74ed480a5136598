/*
 * Checks how the simulated window composes its screen: the last presented frame at the bottom, the
 * video panel over it while visible. One test compares each pixel with a small model of the
 * expected picture, the other looks at frames that do not match the window's size.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/sim/sim_window.h"

namespace {

using gfx::Pixel;
using platform::sim::SimWindow;

constexpr Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlack = 0x000000;

gfx::TBitmap Filled(int width, int height, Pixel pixel) {
  gfx::TBitmap bitmap(width, height);
  std::fill_n(bitmap.Bits(), width * height, pixel);
  return bitmap;
}

// Expected screen: red frame, the panel rectangle black, the panel's picture green at its
// top-left; every rectangle clipped to the 10 x 8 window.
Pixel Expected(int x, int y, const platform::TRect& panel, int pictureSize) {
  // Right and Bottom are exclusive, so the panel {4, 4, 4, 9} has no width and the whole screen
  // stays red.
  const bool inPanel = x >= panel.Left && x < panel.Right && y >= panel.Top && y < panel.Bottom;
  if (!inPanel) return kRed;
  return x < panel.Left + pictureSize && y < panel.Top + pictureSize ? kGreen : kBlack;
}

TEST(SimWindow, ScreenIsTheFrameWithTheVisiblePanelOverIt) {
  // Inside the window, over its bottom-right corner, over its top-left corner, and empty. In the
  // third, the 3 x 3 picture ends at x = -1, so only black panel shows.
  const platform::TRect panels[] = {{2, 1, 6, 5}, {8, 6, 14, 12}, {-3, -2, 2, 3}, {4, 4, 4, 9}};
  for (const auto& bounds : panels) {
    SimWindow window(10, 8);
    window.Present(Filled(10, 8, kRed));
    window.VideoPanel().SetBounds(bounds);
    window.VideoPanel().Present(Filled(3, 3, kGreen));
    window.VideoPanel().SetVisible(true);
    const gfx::TBitmap screen = window.Screen();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(screen.GetPixel(x, y), Expected(x, y, bounds, 3))
            << "panel (" << bounds.Left << "," << bounds.Top << ") at " << x << "," << y;
    window.VideoPanel().SetVisible(false);
    // For the first panel this pixel was green a moment ago, so red proves that hiding uncovers
    // the frame.
    EXPECT_EQ(window.Screen().GetPixel(4, 2), kRed);
  }
}

TEST(SimWindow, StartsBlackAndTakesFramesOfAnotherSizeAtTheTopLeft) {
  SimWindow window(4, 3);
  EXPECT_EQ(window.Screen().GetPixel(3, 2), kBlack);
  window.Present(Filled(2, 5, kGreen));
  EXPECT_EQ(window.Screen().GetPixel(1, 2), kGreen);
  EXPECT_EQ(window.Screen().GetPixel(2, 0), kBlack);
  // An empty bitmap counts as a present but leaves the earlier picture standing.
  window.Present(gfx::TBitmap());
  EXPECT_EQ(window.PresentCount(), 2);
  EXPECT_EQ(window.Screen().GetPixel(0, 0), kGreen);
}

}  // namespace
