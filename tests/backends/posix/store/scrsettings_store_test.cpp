// The general settings over the POSIX store's files: damaged values and a store that cannot
// be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/exceptions.h"
#include "framework/scrsettings.h"
#include "helpers/temp_dirs.h"
#include "platform/regstore.h"

namespace {

using components::TCornerAction;

// Compares setting by setting so that a failure shows which one differs; why tells the calls
// apart.
void ExpectSame(const framework::TScrSettings& loaded, const framework::TScrSettings& expected, const std::string& why) {
  EXPECT_EQ(loaded.MouseThreshold, expected.MouseThreshold) << why;
  EXPECT_EQ(loaded.MouseThresholdIndex, expected.MouseThresholdIndex) << why;
  EXPECT_EQ(loaded.PasswordDelay, expected.PasswordDelay) << why;
  EXPECT_EQ(loaded.DisableActiveConfig, expected.DisableActiveConfig) << why;
  EXPECT_EQ(loaded.Corners, expected.Corners) << why;
}

// Replaces the stored key with the given value lines.
void WriteStoredKey(const std::string& values) {
  // Asks the platform for the file name, so the test writes exactly where the settings are loaded
  // from.
  const std::filesystem::path file = platform::RegKeyFileName({"Control Panel", "Screen Saver"});
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::trunc) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                          "[HKEY_CURRENT_USER\\Control Panel\\Screen Saver]\r\n"
                                       << values;
}

TEST(ScrSettings, DamagedValuesKeepTheDefaults) {
  testhelpers::TempDirs dirs;
  // Texts stand where numbers are wanted and bytes where the delay belongs. Of the corner numbers,
  // 3 is the first past caNever, which is stored as 2, and ffffffff and 80000000 are negative when
  // read as signed integers.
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
  // The expected side is a new object on which Load was never called, so it holds the defaults
  // themselves and the test need not repeat them.
  ExpectSame(damaged, framework::TScrSettings(nullptr), "every value damaged");

  // The file is replaced as a whole, so the damaged values above are gone. Here 7 is no corner
  // action and leaves caNone, while 2 loads as caNever.
  WriteStoredKey("\"CornerTopLeft\"=dword:00000007\r\n\"CornerBottomLeft\"=dword:00000002\r\n");
  framework::TScrSettings mixed(nullptr);
  mixed.Load();
  EXPECT_EQ(mixed.Corners[components::scTopLeft], TCornerAction::caNone);
  EXPECT_EQ(mixed.Corners[components::scBottomLeft], TCornerAction::caNever)
      << "a sound value beside a damaged one still loads";
}

TEST(ScrSettings, StoreRaisesTheRegistryErrorWhenTheStoreCannotBeWritten) {
  testhelpers::TempDirs dirs;
  // The configuration home is pointed at a plain file, so no folder for the key can be made below
  // it. Unlike a permission, this also stops root.
  std::ofstream(dirs.Path("file")) << "not a folder";
  testhelpers::ScopedEnv home("SCREENSAVER_CONFIG_HOME", dirs.Path("file"));
  framework::TScrSettings settings(nullptr);
  try {
    settings.Store();
    FAIL() << "stored into a file";
  } catch (const base::ERegistryException& e) {
    // The message names one value, although the settings hold several.
    EXPECT_EQ(e.Message(), "Failed to set data for 'MouseThreshold'");
  }
}

}  // namespace
