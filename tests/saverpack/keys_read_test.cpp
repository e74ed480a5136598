// The key table that the saver, its dialog, saverpack check and the author's manual are made
// from, and the manual itself, held against the keys the saver and its dialog actually read:
// the demo saver, which uses every part of the engine, is run on the simulated platform (on a
// true-colour and a 256-colour display) and its dialog opened, while every settings lookup is
// recorded with its row and the type it was read as.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "backends/sim/sim_application.h"
#include "backends/sim/sim_media.h"
#include "config/f_config.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "package/package.h"
#include "package/settings_keys.h"
#include "platform/files.h"
#include "saver/saver_factory.h"
#include "saverpack/demo.h"

namespace {

void RunSaver(const std::string& saver, int displayColors) {
  platform::sim::SimApplication application({320, 240});
  application.SetDisplayColors(displayColors);
  application.SetTitleFromPath(saver);
  platform::SetModuleFileName(saver);
  platform::sim::SimMediaDevices mediaDevices;
  platform::MediaDevicesScope media(mediaDevices);
  {
    base::TComponent forms(nullptr);
    CreateSaverForm(forms).Show();
    application.Clock().AdvanceTo(30000);
  }
  EXPECT_THAT(application.ShownErrors(), testing::IsEmpty());
}

void RunDialog(const std::string& saver) {
  platform::sim::SimApplication application({320, 240});
  platform::SetModuleFileName(saver);
  config::TConfigForm form(nullptr);
  application.OnModal = [&form](components::TForm&) { form.BtnOk->Click(); };
  form.ShowModal();
  form.Destroy();
  EXPECT_THAT(application.ShownErrors(), testing::IsEmpty());
}

TEST(KeysRead, EveryKeyTheSaverAndItsDialogReadIsInTheKeyTable) {
  testhelpers::TempDirs dirs;
  testhelpers::WriteFileBytes(dirs.Path("engine"), testhelpers::BytesOf("engine image"));
  const std::string saver = saverpack::MakeDemo({dirs.Path("demo"), dirs.Path("engine")});

  std::set<std::string> read;
  package::TPackage::WatchSettingReads(
      [&read](const package::TSettingKey& row, package::TKeyType readAs, std::string_view key) {
        read.emplace(key);
        EXPECT_EQ(package::MatchSettingKey(key).Key, &row) << key << " is read through another key's row";
        EXPECT_EQ(int(readAs), int(row.Type)) << key << " is read as another type than its row's";
      });
  RunSaver(saver, -1);
  RunSaver(saver, 256);
  RunDialog(saver);
  package::TPackage::WatchSettingReads({});

  std::ifstream in(SOURCE_DIR "/docs/authoring.md");
  const std::string manual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> tableKeysRead;
  for (const std::string& key : read) {
    const package::TKeyMatch match = package::MatchSettingKey(key);
    EXPECT_TRUE(match.Key) << key << " is read but not in the key table";
    if (!match.Key) continue;
    tableKeysRead.insert(match.Key->Name);
    EXPECT_NE(manual.find("`" + package::KeyPattern(*match.Key) + "`"), std::string::npos)
        << key << " is read but docs/authoring.md does not describe it";
  }
  // The other way round: the table describes no key that nothing reads (file names are
  // saverpack's own).
  for (const package::TSettingKey* key : package::SettingKeys())
    if (key->Type != package::TKeyType::ktFile) {
      EXPECT_TRUE(tableKeysRead.count(key->Name)) << key->Name << " is in the key table, but nothing read it";
    }
}

}  // namespace
