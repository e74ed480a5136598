#pragma once
// The items of a content package, in the order saverpack lays them out: music tracks, the
// configuration picture, the start-up picture, backgrounds, logo pictures, logo masks, video.
// Each slot names its two index keys and the settings key holding its source file's name.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/stringlist.h"
#include "package/format.h"
#include "package/settings_keys.h"

namespace saverpack {

namespace format = package::format;

using package::kMaxTracks;

// A problem with the maker's input or a package, said in one line.
class EPackError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TItemSlot {
  const format::TItemKind* Kind = nullptr;
  std::string PointerKey;
  std::string SizeKey;
  std::string SourceKey;
  // The engine reads this item with these settings (the dialog always reads its picture).
  bool Read = false;
  int Number = 0, Logo = 0;  // the item's numbers: n, or picture j of logo i
};

// Every slot the settings give room for, in package order. Counts ("AudioNo", "BgImgCount",
// "NumberOfLogos", "NumberLogo" + i) that are missing give no slots; malformed ones or ones
// above the engine's tables raise EPackError, or, given a list, are added to it and count as 0.
std::vector<TItemSlot> ItemSlots(const base::TStringList& settings, std::vector<std::string>* problems = nullptr);

// The key settings of a saver, for listings.
extern const package::TSettingKey* const kKeySettings[9];

}  // namespace saverpack
