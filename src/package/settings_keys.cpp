/*
 * Turns table rows into key texts and key texts back into rows. NumberedKey appends a row's
 * numbers to its name; MatchSettingKey undoes this by trying the rows in table order, with
 * MatchNumbers checking what follows the name. The other lookups read constant tables too, so no
 * call depends on an earlier one.
 */
#include "package/settings_keys.h"

#include <algorithm>
#include <cctype>

#include "package/keys.h"

namespace package {
namespace {

using enum TKeyType;
using enum TKeyNumbers;
using enum TKeyGroup;

constexpr TGroupInfo kGroups[] = {
    {kgGeneral, "General", nullptr, "Read by the saver as it starts, and by the dialog."},
    {kgDialog, "Dialog texts", nullptr, "Read by the configuration dialog."},
    {kgStartUp, "Start-up picture", nullptr, "Read unless `StartUpImage` is `false`."},
    {kgBackgrounds, "Backgrounds", &keys::BgEnabled, "One set per picture N, from 0 to `BgImgCount` - 1."},
    {kgLogos, "Logos", &keys::ImageScr, "One set per logo i, from 0 to `NumberOfLogos` - 1."},
    {kgLogoPictures, "Logo pictures", &keys::ImageScr,
     "One set per picture j of logo i, from 0 to `NumberLogo<i>` - 1; none for a logo without pictures."},
    {kgVideo, "Video", &keys::VideoScr, "One video window; its motion values work as a logo's."},
    {kgMusic, "Music", &keys::AudioEnabled, "One set per track n, from 0 to `AudioNo` - 1, played in turn without end."},
};

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// A decimal number without leading zeros at the start of text; its length, or 0.
std::size_t NumberAt(std::string_view text, int& value) {
  // Six digits at most keep std::stoi within its range. Of "1234567" only 123456 is taken, and the
  // 7 left over makes MatchNumbers refuse the key. "0" passes, "07" does not.
  std::size_t length = 0;
  while (length < text.size() && length < 6 && std::isdigit(static_cast<unsigned char>(text[length]))) ++length;
  if (length == 0 || (length > 1 && text[0] == '0')) return 0;
  value = std::stoi(std::string(text.substr(0, length)));
  return length;
}

// The numbers must use up the whole rest. For "TransitionType2Logo0" the rest is "2Logo0": First
// becomes 2, "Logo" is matched without regard to case, and Second becomes 0.
bool MatchNumbers(const TSettingKey& key, std::string_view rest, TKeyMatch& match) {
  if (key.Numbers == knNone) return rest.empty();
  const std::size_t first = NumberAt(rest, match.First);
  if (first == 0) return false;
  rest.remove_prefix(first);
  if (key.Numbers != knLogoPicture) return rest.empty();
  if (rest.size() < 4 || !SameText(rest.substr(0, 4), "Logo")) return false;
  rest.remove_prefix(4);
  const std::size_t second = NumberAt(rest, match.Second);
  return second != 0 && second == rest.size();
}

}  // namespace

std::span<const TGroupInfo> SettingGroups() { return kGroups; }
std::span<const TSettingKey* const> SettingKeys() { return kSettingKeys; }

const TSettingKey* CountingKey(TKeyNumbers numbers) {
  switch (numbers) {
    case knNone: break;
    case knBackground: return &keys::BgImgCount;
    case knTrack: return &keys::AudioNo;
    case knLogo: return &keys::NumberOfLogos;
    case knLogoPicture: return &keys::NumberLogo;
  }
  return nullptr;
}

// Each TKeyGroup value must have its row in kGroups, as the search result is used directly.
const TGroupInfo& GroupInfo(TKeyGroup group) {
  return *std::find_if(std::begin(kGroups), std::end(kGroups), [group](const TGroupInfo& g) { return g.Group == group; });
}

std::string NumberedKey(const TSettingKey& key, int first, int second) {
  switch (key.Numbers) {
    case knNone: return key.Name;
    case knLogoPicture: return Key(key.Name, first, "Logo", second);
    default: return Key(key.Name, first);
  }
}

std::string KeyPattern(const TSettingKey& key) {
  // Indexed by TKeyNumbers, so the order here must follow that of the enumeration.
  static const char* const kSuffix[] = {"", "<N>", "<n>", "<i>", "<j>Logo<i>"};
  return key.Name + std::string(kSuffix[int(key.Numbers)]);
}

TKeyMatch MatchSettingKey(std::string_view name) {
  for (const TSettingKey* row : kSettingKeys) {
    const TSettingKey& key = *row;
    const std::string_view base(key.Name);
    if (name.size() < base.size() || !SameText(name.substr(0, base.size()), base)) continue;
    TKeyMatch match{&key};
    // A matching start is not enough: "VidOption12" also begins with "VidOption1", but that row
    // carries no numbers, so the rest "2" fails and the search goes on to the row VidOption12.
    if (MatchNumbers(key, name.substr(base.size()), match)) return match;
  }
  return {};
}

}  // namespace package
