// A window that keeps no copy of its frames asks the saver for an area it lost: the area shows
// again what was shown there, in every phase and scaled in a host window of another size.
#include <gtest/gtest.h>

#include "backends/sim/sim_window.h"
#include "helpers/jpeg_writer.h"
#include "saver_fixture.h"

namespace saver_tests {
namespace {

using testhelpers::SolidBitmap;

int DifferingPixels(const gfx::TBitmap& a, const gfx::TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) count += a.GetPixel(x, y) != b.GetPixel(x, y);
  return count;
}

TEST(SaverRepaint, AnExposedAreaShowsWhatWasShownThereBefore) {
  const struct {
    const char* phase;
    bool backgroundIsFrame;  // no logos: the background's own bitmap is shown
    platform::Millis at;
    int hostWidth;  // 0: the window keeps the screen's size
  } cases[] = {
      {"start-up picture", false, 1500, 0},
      {"start-up picture, scaled", false, 1500, 80},
      {"frames with a logo", false, 3100, 0},
      {"frames with a logo, scaled", false, 3100, 80},
      {"background as the frame", true, 3100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    SaverRun run;
    SaverPackage package;
    package.StartUp(SolidBitmap(10, 8, kRed), 2000).Background(0, SolidBitmap(40, 30, kBlue));
    if (!c.backgroundIsFrame) package.Logo(0, 20, 16, SolidBitmap(10, 8, kGreen), false);
    run.Start(package);
    auto& window = dynamic_cast<platform::sim::SimWindow&>(run.Form().Window());
    if (c.hostWidth) window.ResizeHost(c.hostWidth, c.hostWidth * 3 / 4);
    run.At(c.at);
    const gfx::TBitmap before = run.Screen();
    window.Expose({2, 3, 31, 27});
    EXPECT_EQ(DifferingPixels(run.Screen(), before), 0);
  }
}

}  // namespace
}  // namespace saver_tests
