#include "framework/scrsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "helpers/temp_dirs.h"

namespace {

TEST(ScrSettings, MovementThresholdFollowsTheSensitivity) {
  struct Case {
    int index;
    int pixels;
  };
  const Case cases[] = {{0, 2}, {1, 6}, {2, 24}, {3, -1}, {-1, 6}, {4, 6}, {1000, 6}};
  framework::TScrSettings settings(nullptr);
  EXPECT_EQ(settings.MovementThreshold(), 6) << "Normal by default";
  for (const Case& c : cases) {
    settings.MouseThresholdIndex = c.index;
    EXPECT_EQ(settings.MovementThreshold(), c.pixels) << c.index;
  }
}

TEST(ScrSettings, StoredSettingsComeBackAndDamagedOnesKeepTheDefaults) {
  testhelpers::TempDirs dirs;
  framework::TScrSettings fresh(nullptr);
  fresh.Load();
  EXPECT_EQ(fresh.MouseThresholdIndex, 1) << "nothing stored yet";

  framework::TScrSettings stored(nullptr);
  stored.MouseThresholdIndex = 3;
  stored.PasswordDelay = 15;
  stored.Store();
  framework::TScrSettings loaded(nullptr);
  loaded.Load();
  EXPECT_EQ(loaded.MouseThresholdIndex, 3);
  EXPECT_EQ(loaded.PasswordDelay, 15);

  std::string file;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dirs.ConfigHome()))
    if (entry.path().extension() == ".reg") file = entry.path();
  ASSERT_FALSE(file.empty());
  std::ofstream(file, std::ios::trunc)
      << "Windows Registry Editor Version 5.00\r\n\r\n"
         "[HKEY_CURRENT_USER\\Control Panel\\Screen Saver]\r\n"
         "\"MouseThresholdIndex\"=\"High\"\r\n";
  framework::TScrSettings damaged(nullptr);
  damaged.Load();
  EXPECT_EQ(damaged.MouseThresholdIndex, 1);
  EXPECT_EQ(damaged.PasswordDelay, 100);
}

}  // namespace
