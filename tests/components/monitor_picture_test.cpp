// The hot-corner picture's shapes and colours, which both backends draw as given.
#include "components/monitor_picture.h"

#include <gtest/gtest.h>

namespace {

using components::MonitorPicture;
using components::TMonitorPicture;

bool Inside(const gfx::TRect& inner, const gfx::TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

TEST(MonitorPicture, TheDesignSizeIsLaidOutAsWorkedOut) {
  const TMonitorPicture p = MonitorPicture(184, 170);
  // The case is the top 4/5; the screen is inset 9 % of the case at the sides and top, 15 % at
  // the bottom; the neck takes the middle fifth below the case, the foot the rest.
  EXPECT_EQ(p.Body, gfx::Rect(0, 0, 184, 136));
  EXPECT_EQ(p.Screen, gfx::Rect(16, 12, 168, 116));
  EXPECT_EQ(p.Neck, gfx::Rect(73, 135, 110, 151));
  EXPECT_EQ(p.Foot, gfx::Rect(40, 150, 143, 170));
  EXPECT_EQ(p.BodyRadius, 8);
  // Markers a fifth of the screen's shorter side, 3 pixels in from its corners.
  EXPECT_EQ(p.Markers[components::scTopLeft].Size, 20);
  EXPECT_EQ(p.Markers[components::scTopLeft].Centre, (gfx::TPoint{29, 25}));
  EXPECT_EQ(p.Markers[components::scBottomRight].Centre, (gfx::TPoint{155, 103}));
  EXPECT_EQ(p.Markers[components::scTopLeft].Arm, 5);
  EXPECT_EQ(p.Markers[components::scTopLeft].Stroke, 3);
}

TEST(MonitorPicture, EveryPartStaysInsideTheWindowAtAnySize) {
  const int sizes[][2] = {{184, 170}, {276, 255}, {60, 50}, {400, 120}, {40, 300}};
  for (const auto& [w, h] : sizes) {
    const TMonitorPicture p = MonitorPicture(w, h);
    const gfx::TRect window{0, 0, w, h};
    for (const gfx::TRect& part : {p.Body, p.Neck, p.Foot, p.Led})
      EXPECT_TRUE(Inside(part, window)) << w << "x" << h;
    EXPECT_TRUE(Inside(p.Screen, p.Body)) << w << "x" << h;
    EXPECT_TRUE(Inside(p.Led, p.Body)) << w << "x" << h;
    for (const components::TCornerMarker& m : p.Markers) {
      const int r = m.Size / 2;
      EXPECT_TRUE(Inside({m.Centre.X - r, m.Centre.Y - r, m.Centre.X + r, m.Centre.Y + r}, window))
          << w << "x" << h << " marker at " << m.Centre.X << "," << m.Centre.Y;
    }
  }
}

TEST(MonitorPicture, DisabledColoursFadeHalfWayFromTheirGreyToTheFace) {
  const components::TMonitorColours enabled = components::MonitorColours(true, 0xF0F0F0);
  EXPECT_EQ(enabled.Now, 0x20D040u);
  EXPECT_EQ(enabled.Never, 0xE02020u);
  const components::TMonitorColours faded = components::MonitorColours(false, 0xF0F0F0);
  // Now's grey: (0x20 * 30 + 0xD0 * 59 + 0x40 * 11) / 100 = 139; half-way to 240 is 189.
  EXPECT_EQ(faded.Now, 0xBDBDBDu);
  // White's grey is 255: half-way to a face of 0x102030 per channel.
  EXPECT_EQ(components::MonitorColours(false, 0x102030).MarkerFace, 0x878F97u);
}

}  // namespace
