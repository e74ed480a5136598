#include "framework/scrsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/exceptions.h"
#include "helpers/temp_dirs.h"
#include "platform/regstore.h"

namespace {

using components::TCornerAction;

void ExpectDefaults(const framework::TScrSettings& settings, const std::string& why) {
  EXPECT_EQ(settings.MouseThreshold, 100) << why;
  EXPECT_EQ(settings.MouseThresholdIndex, 1) << why;
  EXPECT_EQ(settings.PasswordDelay, 100) << why;
  EXPECT_TRUE(settings.DisableActiveConfig) << why;
  for (TCornerAction corner : settings.Corners) EXPECT_EQ(corner, TCornerAction::caNone) << why;
}

// Replaces the stored key with the given value lines.
void WriteStoredKey(const std::string& values) {
  const std::filesystem::path file = platform::RegKeyFileName({"Control Panel", "Screen Saver"});
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::trunc) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                          "[HKEY_CURRENT_USER\\Control Panel\\Screen Saver]\r\n"
                                       << values;
}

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

TEST(ScrSettings, EverySettingComesBackFromTheStore) {
  testhelpers::TempDirs dirs;
  framework::TScrSettings fresh(nullptr);
  fresh.Load();
  ExpectDefaults(fresh, "nothing stored yet");

  framework::TScrSettings stored(nullptr);
  stored.MouseThreshold = 40;
  stored.MouseThresholdIndex = 3;
  stored.PasswordDelay = 15;
  stored.DisableActiveConfig = false;
  stored.Corners = {TCornerAction::caNow, TCornerAction::caNone, TCornerAction::caNever,
                    TCornerAction::caNow};
  stored.Store();
  framework::TScrSettings loaded(nullptr);
  loaded.Load();
  EXPECT_EQ(loaded.MouseThreshold, 40);
  EXPECT_EQ(loaded.MouseThresholdIndex, 3);
  EXPECT_EQ(loaded.PasswordDelay, 15);
  EXPECT_FALSE(loaded.DisableActiveConfig);
  EXPECT_EQ(loaded.Corners, stored.Corners);
}

TEST(ScrSettings, DamagedValuesKeepTheDefaults) {
  testhelpers::TempDirs dirs;
  WriteStoredKey(
      "\"MouseThreshold\"=\"far\"\r\n"
      "\"MouseThresholdIndex\"=\"High\"\r\n"
      "\"PasswordDelay\"=hex:01,00\r\n"
      "\"DisableActiveConfig\"=\"no\"\r\n"
      "\"CornerTopLeft\"=dword:00000003\r\n"
      "\"CornerTopRight\"=dword:ffffffff\r\n"
      "\"CornerBottomRight\"=dword:80000000\r\n"
      "\"CornerBottomLeft\"=\"now\"\r\n");
  framework::TScrSettings damaged(nullptr);
  damaged.Load();
  ExpectDefaults(damaged, "every value damaged");

  WriteStoredKey("\"CornerTopLeft\"=dword:00000007\r\n\"CornerBottomLeft\"=dword:00000002\r\n");
  framework::TScrSettings mixed(nullptr);
  mixed.Load();
  EXPECT_EQ(mixed.Corners[components::scTopLeft], TCornerAction::caNone);
  EXPECT_EQ(mixed.Corners[components::scBottomLeft], TCornerAction::caNever)
      << "a sound value beside a damaged one still loads";
}

TEST(ScrSettings, StoreRaisesTheRegistryErrorWhenTheStoreCannotBeWritten) {
  testhelpers::TempDirs dirs;
  std::ofstream(dirs.Path("file")) << "not a folder";
  testhelpers::ScopedEnv home("SCREENSAVER_CONFIG_HOME", dirs.Path("file"));
  framework::TScrSettings settings(nullptr);
  try {
    settings.Store();
    FAIL() << "stored into a file";
  } catch (const base::ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Failed to set data for 'MouseThreshold'");
  }
}

}  // namespace
