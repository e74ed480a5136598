// The package reader and its lookups: a program file carrying the input as its package is
// opened as the dialog opens it, and every kind of lookup runs on what it holds.
#include <cstdint>

#include "base/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "package/format.h"
#include "package/package.h"
#include "platform/files.h"

namespace {

using namespace package::format;
const TItemKind* const kItems[] = {&kMusicItem,       &kConfigItem,   &kStartUpItem, &kBackgroundItem,
                                   &kLogoPictureItem, &kLogoMaskItem, &kVideoItem};

template <class Lookup>
void Try(Lookup lookup) {
  try {
    lookup();
  } catch (const base::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteProgramFile("Fuzz.scr", data, size);
  package::TPackage package;
  try {
    package.Open(path, platform::SystemDir(), package::TPackageHold::phMemory);
  } catch (const base::Exception&) {
    return 0;
  }
  for (const TItemKind* kind : kItems) {
    const TItemKeys item = ItemKeys(*kind);
    Try([&] { package.IndexInt(item.Pointer); });
    Try([&] {
      base::TMemoryStream copy;
      package.CopyPackageItem(item, copy);
    });
  }
  Try([&] { package.IndexInt(kDataPointerKey); });
  for (const package::TSettingKey* key : package::SettingKeys()) {
    Try([&] { package.SettingInt(*key); });
    package.SettingIsTrue(*key);
    package.SettingIsOn(*key);
    package.SettingText(*key);
  }
  return 0;
}
