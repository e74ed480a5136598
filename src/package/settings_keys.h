#pragma once
// Every key of a saver's settings text, described once: its name and numbering, its type and
// range, when the saver or its dialog reads it, and what a missing or malformed value does.
// saverpack's checker and the author's manual are made from this table; the engine's tests hold
// the keys it reads against it.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace package {

// How the value is read.
enum class TKeyType {
  ktInt,       // the integer conversion: empty or malformed text is an error
  ktTrue,      // on only for the exact text "true"
  ktNotFalse,  // on unless the exact text "false"
  ktText,      // shown as it stands
  ktFile,      // a file name for saverpack; only its extension matters to the saver
};

// Which numbers a key carries, and so how many of it the saver reads.
enum class TKeyNumbers {
  knNone,
  knBackground,   // + N, for N below "BgImgCount"
  knTrack,        // + n, for n below "AudioNo"
  knLogo,         // + i, for i below "NumberOfLogos"
  knLogoPicture,  // + j + "Logo" + i, for j below "NumberLogo" + i
};

// The groups of the manual; each but the first two is read only when its switch is on.
enum class TKeyGroup { kgGeneral, kgDialog, kgStartUp, kgBackgrounds, kgLogos, kgLogoPictures, kgVideo, kgMusic };

struct TGroupInfo {
  TKeyGroup Group;
  const char* Title;
  const char* Switch;  // the settings key that switches the group on; empty: always read
  const char* About;
};

// The engine has no table of tracks; the saver maker stops at this many.
inline constexpr int kMaxTracks = 1000;

inline constexpr std::int32_t kAnyInt = std::numeric_limits<std::int32_t>::max();

struct TSettingKey {
  const char* Name;  // without its numbers: "BgImgSpeed", "TransitionType"
  TKeyNumbers Numbers;
  TKeyType Type;
  TKeyGroup Group;
  std::int32_t Min = -kAnyInt - 1;
  std::int32_t Max = kAnyInt;
  const char* Meaning = "";
  const char* Missing = "";     // what a missing or malformed value does
  const char* Preference = "";  // what the dialog's preferences do to it, if anything
};

std::span<const TGroupInfo> SettingGroups();
std::span<const TSettingKey> SettingKeys();
const TGroupInfo& GroupInfo(TKeyGroup group);

// The key as it appears in a settings text: "BgImgSpeed3", "TransitionType2Logo0".
std::string NumberedKey(const TSettingKey& key, int first, int second = 0);
// The key with its numbers as the manual writes them: "BgImgSpeed<N>", "TransitionType<j>Logo<i>".
std::string KeyPattern(const TSettingKey& key);

// The table entry a key of a settings text belongs to, with its numbers; null when it is none.
struct TKeyMatch {
  const TSettingKey* Key = nullptr;
  int First = 0, Second = 0;
};
TKeyMatch MatchSettingKey(std::string_view name);

}  // namespace package
