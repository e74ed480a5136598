#pragma once
// The layout of a saver file, shared by the engine, the dialog and the saver maker: where the
// blocks are, how large the engine's tables are, and the keys that place each item.
#include <cstdint>
#include <string>
#include <string_view>

#include "package/keys.h"
#include "package/limits.h"
#include "package/settings_keys.h"

namespace package::format {

// The engine image ends before the index block; the items follow from the second offset.
inline constexpr std::int64_t kIndexOffset = 620000;
inline constexpr std::int64_t kItemsOffset = 630000;
// The index key giving where the settings block starts.
inline constexpr std::string_view kDataPointerKey = "DataPointer";

// How an item's keys are numbered: not at all, by one number n ("BgPointer" + n), or by picture
// j of logo i ("Image" + j + "Logo" + i).
enum class TItemNumbering { inSingle, inNumbered, inLogoPicture };

// One kind of item: its two index keys (where it starts, how many bytes) and the settings key
// naming its source file, which only the saver maker reads.
struct TItemKind {
  std::string_view Pointer;
  std::string_view Size;
  const TSettingKey& Source;
  TItemNumbering Numbering;
};

// In the order the saver maker lays the items out.
inline constexpr TItemKind kMusicItem{"AudioPointer", "AudioCount", keys::AudioFile, TItemNumbering::inNumbered};
inline constexpr TItemKind kConfigItem{"ConfigPointer", "ConfigSize", keys::ConfigBitmap, TItemNumbering::inSingle};
inline constexpr TItemKind kStartUpItem{"StartUpPointer", "StartUpSize", keys::StartUpFile, TItemNumbering::inSingle};
inline constexpr TItemKind kBackgroundItem{"BgPointer", "BgSize", keys::BgFileName, TItemNumbering::inNumbered};
inline constexpr TItemKind kLogoPictureItem{"Image", "SizeImage", keys::ImageFile, TItemNumbering::inLogoPicture};
inline constexpr TItemKind kLogoMaskItem{"Mask", "SizeMask", keys::MaskFile, TItemNumbering::inLogoPicture};
inline constexpr TItemKind kVideoItem{"VideoPointer", "VideoCount", keys::VideoFile, TItemNumbering::inSingle};

// The keys of one item of a kind.
struct TItemKeys {
  std::string Pointer;
  std::string Size;
  std::string Source;
};

// Item n of a numbered kind, picture n of logo `logo` of a logo kind; a single kind ignores both.
inline TItemKeys ItemKeys(const TItemKind& kind, int n = 0, int logo = 0) {
  auto key = [&](std::string_view name) {
    switch (kind.Numbering) {
      case TItemNumbering::inNumbered: return Key(name, n);
      case TItemNumbering::inLogoPicture: return Key(name, n, "Logo", logo);
      case TItemNumbering::inSingle: break;
    }
    return std::string(name);
  };
  return {key(kind.Pointer), key(kind.Size), NumberedKey(kind.Source, n, logo)};
}

}  // namespace package::format
