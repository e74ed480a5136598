// The measuring window's count of truly changed pixels, checked against what the off-screen
// window it wraps shows: after every step, the pixels in which that window's screen differs
// from the step before.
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

std::int64_t Differing(const gfx::TBitmap& a, const gfx::TBitmap& b) {
  std::int64_t count = 0;
  for (int i = 0; i < a.Width() * a.Height(); ++i) count += ((a.Bits()[i] ^ b.Bits()[i]) & gfx::kPixelMask) != 0;
  return count;
}

TEST(ChangeCountingWindow, CountsWhatTheScreenShowsDifferently) {
  auto owned = std::make_unique<platform::sim::SimWindow>(40, 30);
  platform::sim::SimWindow& sim = *owned;
  platform::ChangeCountingWindow window(std::move(owned));
  platform::Panel& panel = window.VideoPanel();

  gfx::TBitmap frame = Filled(40, 30, 0xFF0000);
  const auto paint = [&frame](TRect r, Pixel pixel) {
    for (int y = r.Top; y < r.Bottom; ++y) std::fill_n(frame.Scanline(y) + r.Left, r.Width(), pixel);
  };
  const TRect all{0, 0, 40, 30};
  struct Step {
    const char* what;
    std::function<void()> run;
    std::int64_t presented;  // pixels handed over by the step
  };
  const Step steps[] = {
      {"the first frame", [&] { window.Present(frame); }, 1200},
      {"the same frame again", [&] { window.Present(frame); }, 1200},
      {"a block redrawn in a larger rectangle", [&] {
         paint({5, 5, 10, 10}, 0x00FF00);
         const TRect rects[] = {{0, 0, 20, 20}};
         window.Present(frame, rects);
       }, 400},
      {"a rectangle reaching out of the window, and an inverted one", [&] {
         paint({30, 20, 40, 30}, 0x0000FF);
         const TRect rects[] = {{30, 20, 50, 40}, {40, 30, 30, 20}};
         window.Present(frame, rects);
       }, 200},
      {"the panel shown, black", [&] { panel.SetBounds({-4, -4, 12, 12}); panel.SetVisible(true); }, 0},
      {"a picture in part of the panel", [&] { panel.Present(Filled(8, 20, 0xFFFFFF)); }, 144},
      {"the frame changing under the panel only", [&] {
         paint({0, 0, 8, 8}, 0x123456);
         window.Present(frame);
       }, 1200},
      {"the panel moved", [&] { panel.SetBounds({20, 10, 36, 26}); }, 0},
      {"the top byte of a pixel changing alone", [&] {
         paint({0, 0, 40, 1}, 0x01FF0000);
         window.Present(frame, std::span<const TRect>(&all, 1));
       }, 1200},
      {"the panel hidden", [&] { panel.SetVisible(false); }, 0},
  };
  gfx::TBitmap before = Filled(40, 30, 0);
  std::int64_t changed = 0, presented = 0;
  for (const Step& step : steps) {
    step.run();
    const gfx::TBitmap after = sim.Screen();
    changed += Differing(before, after);
    presented += step.presented;
    EXPECT_EQ(window.Changed(), changed) << step.what;
    EXPECT_EQ(window.Presented(), presented) << step.what;
    before = after;
  }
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
  window.Present(Filled(6, 5, 0xFFFFFF));
  EXPECT_EQ(window.Changed(), 30);
}

}  // namespace
