/*
 * Checks the settings object on its own: its defaults, the pixel threshold it derives from the
 * sensitivity, and the way through the store and back. Other tests lean on these defaults, such as
 * the delay of 100 and the index of 1.
 */
#include "framework/scrsettings.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/temp_dirs.h"

namespace {

using components::TCornerAction;

void ExpectDefaults(const framework::TScrSettings& settings, const std::string& why) {
  EXPECT_EQ(settings.MouseThreshold, 100) << why;
  EXPECT_EQ(settings.MouseThresholdIndex, 1) << why;
  EXPECT_EQ(settings.PasswordDelay, 100) << why;
  EXPECT_TRUE(settings.DisableActiveConfig) << why;
  for (TCornerAction corner : settings.Corners) EXPECT_EQ(corner, TCornerAction::caNone) << why;
}

TEST(ScrSettings, MovementThresholdFollowsTheSensitivity) {
  struct Case {
    int index;
    int pixels;
  };
  // An index outside 0 to 3 falls back to the 6 px of index 1. The -1 for index 3 is the negative
  // threshold with which TMouseMoveWatch never reports a move.
  const Case cases[] = {{0, 2}, {1, 6}, {2, 24}, {3, -1}, {-1, 6}, {4, 6}, {1000, 6}};
  framework::TScrSettings settings(nullptr);
  EXPECT_EQ(settings.MovementThreshold(), 6) << "Normal by default";
  for (const Case& c : cases) {
    settings.MouseThresholdIndex = c.index;
    EXPECT_EQ(settings.MovementThreshold(), c.pixels) << c.index;
  }
}

TEST(ScrSettings, EverySettingComesBackFromTheStore) {
  // Has to come before the first Load, which expects a store with nothing in it.
  testhelpers::TempDirs dirs;
  framework::TScrSettings fresh(nullptr);
  fresh.Load();
  ExpectDefaults(fresh, "nothing stored yet");

  framework::TScrSettings stored(nullptr);
  // Each single value differs from its default, so one that is not stored would come back as the
  // default and fail.
  stored.MouseThreshold = 40;
  stored.MouseThresholdIndex = 3;
  stored.PasswordDelay = 15;
  stored.DisableActiveConfig = false;
  stored.Corners = {TCornerAction::caNow, TCornerAction::caNone, TCornerAction::caNever,
                    TCornerAction::caNow};
  stored.Store();
  // A new object, so its values can only have come from the store.
  framework::TScrSettings loaded(nullptr);
  loaded.Load();
  EXPECT_EQ(loaded.MouseThreshold, 40);
  EXPECT_EQ(loaded.MouseThresholdIndex, 3);
  EXPECT_EQ(loaded.PasswordDelay, 15);
  EXPECT_FALSE(loaded.DisableActiveConfig);
  EXPECT_EQ(loaded.Corners, stored.Corners);
}

}  // namespace
