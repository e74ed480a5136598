// A frame allocates nothing, also when it is scaled to a host window that changed size.
#include <gtest/gtest.h>

#include "backends/sim/sim_window.h"
#include "effects/bgeffect/bgeffect.h"
#include "helpers/allocation_count.h"
#include "saver_fixture.h"

namespace saver_tests {
namespace {

// A wipe of 40 pixels in 11 steps from 1000 on; the host window doubles at 500. The frames are
// run by hand between steps: the simulated clock's own queue allocates as it schedules.
TEST(SaverFrameAllocation, FramesOfATransitionScaledToAResizedHostAllocateNothing) {
  SaverRun run;
  run.Start(GreenThenBlueByWipes());
  run.At(500);
  dynamic_cast<platform::sim::SimWindow&>(run.Form().Window()).ResizeHost(80, 60);
  run.At(1020);
  saver::TSaverForm& form = run.Form();
  const int shown = run.PresentCount();
  long frameAllocations = 0;
  for (int step = 0; step < 4; ++step) {
    form.BgEffect->Step();
    const long before = testhelpers::Allocations();
    form.FrameTimerTimer(&form);
    frameAllocations += testhelpers::Allocations() - before;
  }
  EXPECT_EQ(frameAllocations, 0);
  EXPECT_EQ(run.PresentCount(), shown + 4);
  // Steps at 1000, 1010 and 1020 and the four here revealed 24 columns of 40, twice as wide.
  EXPECT_TRUE(PixelNear(run.Screen(), 45, 30, kBlue));
  EXPECT_TRUE(PixelNear(run.Screen(), 50, 30, kGreen));
}

}  // namespace
}  // namespace saver_tests
