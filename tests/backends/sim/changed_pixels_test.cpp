// The measuring window's count of truly changed pixels, checked against what the off-screen
// window it wraps shows: after every frame, the pixels in which that window's screen differs from
// the last frame's. The panel shows with the frames over it, so its changes count with the next
// frame that covers them.
#include "platform/changed_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "backends/sim/sim_window.h"

namespace {

using gfx::Pixel;
using platform::TRect;

gfx::TBitmap Filled(int width, int height, Pixel pixel) {
  gfx::TBitmap bitmap(width, height);
  std::fill_n(bitmap.Bits(), width * height, pixel);
  return bitmap;
}

// Both bitmaps must have the same size, since b is read by a's dimensions. Bits outside kPixelMask
// are ignored, so pixels that differ only there count as equal.
std::int64_t Differing(const gfx::TBitmap& a, const gfx::TBitmap& b) {
  std::int64_t count = 0;
  for (int i = 0; i < a.Width() * a.Height(); ++i) count += ((a.Bits()[i] ^ b.Bits()[i]) & gfx::kPixelMask) != 0;
  return count;
}

TEST(ChangeCountingWindow, CountsWhatTheScreenShowsDifferently) {
  auto owned = std::make_unique<platform::sim::SimWindow>(40, 30);
  // The reference is taken before the move: the wrapper then owns the window, but the object stays
  // where it is, so its screen can still be read beside the wrapper's counts.
  platform::sim::SimWindow& sim = *owned;
  platform::ChangeCountingWindow window(std::move(owned));
  platform::Panel& panel = window.VideoPanel();

  gfx::TBitmap frame = Filled(40, 30, 0xFF0000);
  // Nothing is clipped here, so the rectangle must lie inside the 40 by 30 frame.
  const auto paint = [&frame](TRect r, Pixel pixel) {
    for (int y = r.Top; y < r.Bottom; ++y) std::fill_n(frame.Scanline(y) + r.Left, r.Width(), pixel);
  };
  const auto present = [&](std::initializer_list<TRect> rects) {
    window.Present(frame, std::span<const TRect>(rects.begin(), rects.size()));
  };
  // The steps build on one another, as the frame, the panel and both counters carry over, so their
  // order matters. Each list is initialised in place inside the steps array, which keeps its
  // backing storage alive as long as the array.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::initializer_list<TRect> frame;  // the frame's rectangles shown after the change, if any
    // Area the step adds to Presented(), whether or not a pixel differs. It is cut to the window
    // and overlaps count twice: {30, 20, 50, 40} leaves 10 by 10, the inverted rectangle spans the
    // same 100 pixels, and together they give 200.
    std::int64_t presented;
  };
  const TRect all{0, 0, 40, 30};
  const Step steps[] = {
      {"the first frame", [] {}, {all}, 1200},
      {"the same frame again", [] {}, {all}, 1200},
      {"a block redrawn in a larger rectangle", [&] { paint({5, 5, 10, 10}, 0x00FF00); }, {{0, 0, 20, 20}}, 400},
      {"a rectangle reaching out of the window, and an inverted one", [&] { paint({30, 20, 40, 30}, 0x0000FF); },
       {{30, 20, 50, 40}, {40, 30, 30, 20}}, 200},
      {"the panel shown, black, partly outside", [&] { panel.SetBounds({-4, -4, 12, 12}); panel.SetVisible(true); },
       {{0, 0, 12, 12}}, 144},
      {"a picture in part of the panel, waiting for a frame", [&] { panel.Present(Filled(8, 20, 0xFFFFFF)); }, {}, 0},
      {"the frame changing under the panel only", [&] { paint({0, 0, 8, 8}, 0x123456); }, {all}, 1200},
      {"the panel moved", [&] { panel.SetBounds({20, 10, 36, 26}); }, {{0, 0, 12, 12}, {20, 10, 36, 26}}, 400},
      {"the top byte of a pixel changing alone", [&] { paint({0, 0, 40, 1}, 0x01FF0000); }, {all}, 1200},
      {"the panel hidden", [&] { panel.SetVisible(false); }, {{20, 10, 36, 26}}, 256},
  };
  // Counting starts from a black screen, so the red first frame changes all 1200 pixels.
  gfx::TBitmap before = Filled(40, 30, 0);
  std::int64_t changed = 0, presented = 0;
  for (const Step& step : steps) {
    step.change();
    // With no frame presented the count must stand still; before is kept, so the panel's new
    // picture is counted in the next step.
    if (step.frame.size() == 0) {
      EXPECT_EQ(window.Changed(), changed) << step.what;
      continue;
    }
    present(step.frame);
    const gfx::TBitmap after = sim.Screen();
    changed += Differing(before, after);
    presented += step.presented;
    EXPECT_EQ(window.Changed(), changed) << step.what;
    EXPECT_EQ(window.Presented(), presented) << step.what;
    before = after;
  }
  // The first frame alone accounts for 1200, so more than that proves later steps added changes
  // too.
  EXPECT_GT(changed, 1200);
}

TEST(ChangeCountingWindow, PassesTheWindowsEventsOn) {
  auto owned = std::make_unique<platform::sim::SimWindow>(10, 10);
  platform::sim::SimWindow& sim = *owned;
  platform::ChangeCountingWindow window(std::move(owned));
  int resized = 0, gone = 0;
  window.OnResize = [&](int width, int height) { resized = width * height; };
  window.OnHostGone = [&] { ++gone; };
  sim.ResizeHost(6, 5);
  sim.DestroyHost();
  EXPECT_EQ(resized, 30);
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(window.Width(), 6);
  // No frame came earlier, so all 30 white pixels of the new 6 by 5 size count as changed, even
  // though the host is gone.
  window.Present(Filled(6, 5, 0xFFFFFF));
  EXPECT_EQ(window.Changed(), 30);
}

}  // namespace
