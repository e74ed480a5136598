// The saver window keeps no copy of its frames: an area to repaint is asked of its owner, and
// what the owner presents then shows there; without an owner's handler the area turns black.
#include <gtest/gtest.h>

#include "backends/win32/win32.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "backends/win32/win_window.h"
#include "gfx/bitmap.h"

namespace {

using platform::TRect;

gfx::TBitmap Solid(int width, int height, gfx::Pixel pixel) {
  gfx::TBitmap bitmap(width, height);
  std::fill_n(bitmap.Bits(), std::size_t(width) * std::size_t(height), pixel);
  return bitmap;
}

// The window's pixel as 0x00RRGGBB.
gfx::Pixel Shown(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return gfx::Pixel(GetRValue(color)) << 16 | gfx::Pixel(GetGValue(color)) << 8 | GetBValue(color);
}

void Repaint(HWND window, const RECT& area) {
  InvalidateRect(window, &area, FALSE);
  UpdateWindow(window);
}

TEST(WinSaverWindow, ARepaintAsksTheOwnerForTheAreaAndShowsWhatItPresents) {
  platform::win32::WinSaverWindow window(std::nullopt);
  window.Show();
  const HWND handle = window.Handle();
  window.Present(Solid(window.Width(), window.Height(), 0x0000FF));
  ASSERT_EQ(Shown(handle, 30, 40), 0x0000FFu);

  // The owner's frame has changed since; the repainted area shows it, the rest what it showed.
  const gfx::TBitmap frame = Solid(window.Width(), window.Height(), 0xFF0000);
  std::vector<TRect> asked;
  window.OnExpose = [&](const TRect& area) {
    asked.push_back(area);
    window.Present(frame, {&area, 1});
  };
  Repaint(handle, RECT{10, 20, 50, 60});
  EXPECT_TRUE(std::find(asked.begin(), asked.end(), TRect{10, 20, 50, 60}) != asked.end());
  EXPECT_EQ(Shown(handle, 30, 40), 0xFF0000u);
  EXPECT_EQ(Shown(handle, 5, 5), 0x0000FFu);

  window.OnExpose = nullptr;
  Repaint(handle, RECT{10, 20, 50, 60});
  EXPECT_EQ(Shown(handle, 30, 40), 0x000000u);
  EXPECT_EQ(Shown(handle, 5, 5), 0x0000FFu);
}

}  // namespace
