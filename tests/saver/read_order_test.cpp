// The order in which the saver reads its keys decides which message a package with several bad
// keys gets. Each list holds the keys of one stage in reading order; spoiling one key and every
// key after it must report the key spoiled first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/jpeg_writer.h"
#include "package/keys.h"
#include "saver_fixture.h"

namespace saver_tests {
namespace {

using package::Key;
using testhelpers::SolidBitmap;
using testing::ElementsAre;

// A settings key gets a malformed text of its own, an item's pointer or size key a malformed
// index line in place of the item, a preference is left out of the preferences key.
struct ReadKey {
  enum Kind { kSetting, kItem, kPreference } kind;
  std::string name;
  std::string value;    // the good value (settings, preferences)
  std::string sizeKey;  // items: the size key, read right after the pointer key
};

ReadKey Setting(std::string name, std::string value) {
  return {ReadKey::kSetting, std::move(name), std::move(value), {}};
}
ReadKey Item(std::string pointerKey, std::string sizeKey) {
  return {ReadKey::kItem, std::move(pointerKey), {}, std::move(sizeKey)};
}
ReadKey Preference(std::string name, std::string value) {
  return {ReadKey::kPreference, std::move(name), std::move(value), {}};
}

// Every key in reading order, an item counting as its pointer key and then its size key.
std::vector<std::string> KeyNames(const std::vector<ReadKey>& keys) {
  std::vector<std::string> names;
  for (const ReadKey& key : keys) {
    names.push_back(key.name);
    if (key.kind == ReadKey::kItem) names.push_back(key.sizeKey);
  }
  return names;
}

// Not an integer in any notation the conversion takes (a leading "x" would read as hex).
std::string Malformed(std::size_t k) { return "bad" + std::to_string(k); }

std::string MessageFor(const std::vector<ReadKey>& keys, std::size_t first) {
  std::size_t k = 0;
  for (const ReadKey& key : keys) {
    const std::size_t width = key.kind == ReadKey::kItem ? 2 : 1;
    if (first < k + width) {
      if (key.kind == ReadKey::kPreference) return "Failed to get data for '" + key.name + "'";
      return "'" + Malformed(first) + "' is not a valid integer value";
    }
    k += width;
  }
  return "";
}

// The package and preferences with keys from `first` on spoiled.
void Spoil(const std::vector<ReadKey>& keys, std::size_t first, SaverPackage& package, SaverRun& run) {
  const testhelpers::Bytes picture = testhelpers::EncodeJpeg(SolidBitmap(10, 8, kRed));
  std::size_t k = 0;
  for (const ReadKey& key : keys) {
    const bool spoiled = k >= first;
    switch (key.kind) {
      case ReadKey::kSetting:
        package.Set(key.name, spoiled ? Malformed(k) : key.value);
        break;
      case ReadKey::kPreference:
        if (!spoiled) run.SetPreference(key.name, std::stoi(key.value));
        break;
      case ReadKey::kItem:
        if (k + 1 < first) {
          package.Item(key.name, key.sizeKey, picture);
        } else {
          if (spoiled)
            package.IndexLine(key.name + "=" + Malformed(k));
          else
            package.Item(key.name, "", picture);
          package.IndexLine(key.sizeKey + "=" + Malformed(k + 1));
        }
        ++k;
        break;
    }
    ++k;
  }
}

void ExpectFirstSpoiledKeyReported(const SaverPackage& base, const std::vector<ReadKey>& keys,
                                   platform::Millis horizon) {
  const std::vector<std::string> names = KeyNames(keys);
  for (std::size_t first = 0; first <= names.size(); ++first) {
    SCOPED_TRACE(first < names.size() ? "from " + names[first] : "none spoiled");
    SaverRun run;
    // The preferences key exists whenever a stage reads preferences.
    run.SetPreference("AudioMute", 0);
    SaverPackage package = base;
    Spoil(keys, first, package, run);
    testing::internal::CaptureStderr();
    run.Start(package);
    run.At(horizon);
    testing::internal::GetCapturedStderr();
    if (first == names.size())
      EXPECT_THAT(run.Errors(), testing::IsEmpty());
    else
      EXPECT_THAT(run.Errors(), ElementsAre(MessageFor(keys, first)));
  }
}

TEST(SaverReadOrder, WindowAndStartUpPicture) {
  SaverPackage base;
  base.Set("StartUpImage", "true");
  ExpectFirstSpoiledKeyReported(base,
                                {Setting("AudioNo", "0"), Item("StartUpPointer", "StartUpSize"),
                                 Setting("StartUpTransitionSpeed", "25"), Setting("StartUpDisplayTime", "100"),
                                 Setting("StartUpTransitionType", "0"), Setting("BgImgCount", "0")},
                                2000);
}

// Picture 0's record and bytes come before picture 1's record; the preference after all.
TEST(SaverReadOrder, BackgroundRecordsAndPictures) {
  SaverPackage base;
  base.Set("BgEnabled", "true");
  std::vector<ReadKey> keys = {Setting("BgImgCount", "2")};
  for (int n = 0; n < 2; ++n) {
    for (const char* name : {"BgImgSpeed", "BgImgTrnTime", "BgTranstype", "BgPosX", "BgPosY", "BgBlockX",
                             "BgBlockY", "BgColorR", "BgColorG", "BgColorB"})
      keys.push_back(Setting(Key(name, n), name == std::string("BgImgTrnTime") ? "1000" : "4"));
    keys.push_back(Item(Key("BgPointer", n), Key("BgSize", n)));
  }
  keys.push_back(Preference("BgFullScreen", "0"));
  ExpectFirstSpoiledKeyReported(base, keys, 100);
}

// Logo 0 with two masked pictures: its own keys, its preferences, the settings of every
// picture, every picture's bytes, then every mask's; logo 1 (no pictures) after all of it.
TEST(SaverReadOrder, LogoSetUp) {
  SaverPackage base;
  base.Set("ImageScr", "true").Set("LogoMaskEnabled0", "true");
  base.Set("MaskEnabled0Logo0", "true").Set("MaskEnabled1Logo0", "true");
  std::vector<ReadKey> keys = {Setting("NumberOfLogos", "2")};
  for (int i = 0; i < 2; ++i) {
    keys.push_back(Setting(Key("BigWidthLogo", i), "10"));
    keys.push_back(Setting(Key("BigHeightLogo", i), "8"));
    keys.push_back(Setting(Key("NumberLogo", i), i == 0 ? "2" : "0"));
    for (int option = 1; option <= 8; ++option) keys.push_back(Setting(Key("Option", option, "Logo", i), "25"));
    keys.push_back(Setting(Key("EffectLogo", i), "0"));
    // Only logo 0 has pictures; logo 1 reads neither preferences nor picture keys.
    if (i > 0) continue;
    for (int option : {3, 4, 8}) keys.push_back(Preference(Key("Option", option, "Logo", i), "25"));
    for (int j = 0; j < 2; ++j)
      for (const char* name : {"TransitionType", "TransitionSpeed", "DisplayTime", "LogoWidth", "LogoHeight"})
        keys.push_back(Setting(Key(name, j, "Logo", i), name == std::string("TransitionType") ? "0" : "8"));
    for (const char* item : {"Image", "Mask"})
      for (int j = 0; j < 2; ++j) keys.push_back(Item(Key(item, j, "Logo", i), Key("Size", item, j, "Logo", i)));
  }
  ExpectFirstSpoiledKeyReported(base, keys, 100);
}

}  // namespace
}  // namespace saver_tests
