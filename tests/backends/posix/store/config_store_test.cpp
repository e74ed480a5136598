// What OK stores when the general settings cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/sim/sim_application.h"
#include "config/f_config.h"
#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "package/registry.h"
#include "platform/files.h"
#include "platform/regstore.h"

namespace {

// A saver "Store.scr" with music and one bouncing logo; OK is pressed once the user has ticked
// full-screen backgrounds and mute.
class ConfigDialogOk : public testing::Test {
protected:
  ConfigDialogOk() {
    testhelpers::PackageWriter writer;
    writer.Item("ConfigPointer", "ConfigSize", testhelpers::EncodeJpeg(testhelpers::SolidBitmap(8, 4, 0xFF0000)))
        .Setting("AudioEnabled", "true")
        .Setting("ImageScr", "true")
        .Setting("NumberOfLogos", "1")
        .Setting("NumberLogo0", "1")
        .Setting("EffectLogo0", "1")
        .Setting("Option8Logo0", "300")
        .Setting("Option3Logo0", "4")
        .Setting("Option4Logo0", "5");
    const std::string path = writer.WriteTo(dirs_.Path("Store.scr"));
    platform::SetModuleFileName(path);
    app_.SetTitleFromPath(path);
  }
  ~ConfigDialogOk() override { platform::SetModuleFileName(moduleBefore_); }

  void PressOk() {
    config::TConfigForm form(nullptr);
    app_.OnModal = [&form](components::TForm&) {
      form.BgFull->Click();
      form.GenChkMute->Click();
      form.BtnOk->Click();
    };
    EXPECT_EQ(form.ShowModal(), components::TModalResult::mrOk);
    form.Destroy();
  }

  testhelpers::TempDirs dirs_;
  platform::sim::SimApplication app_;
  const std::string moduleBefore_ = platform::ModuleFileName();
};

// The general settings and the saver's preferences are separate keys: the first failing does
// not cost the user the second.
TEST_F(ConfigDialogOk, AGeneralSettingsKeyThatCannotBeWrittenStillLetsThePreferencesBeStored) {
  // A folder where the general settings' key file goes.
  std::filesystem::create_directories(platform::RegKeyFileName({"Control Panel", "Screen Saver"}));
  PressOk();
  EXPECT_EQ(app_.ShownErrors(), std::vector<std::string>{"Failed to set data for 'MouseThreshold'"});

  package::TRegistry store;
  ASSERT_TRUE(store.OpenKey(package::PrefsKeyPathOf("Store"), false));
  EXPECT_TRUE(store.ReadBool("BgFullScreen"));
  EXPECT_TRUE(store.ReadBool("AudioMute"));
  EXPECT_EQ(store.ReadInteger("Option8Logo0"), 300);
  EXPECT_EQ(store.ReadInteger("Option3Logo0"), 4);
  EXPECT_EQ(store.ReadInteger("Option4Logo0"), 5);
}

}  // namespace
