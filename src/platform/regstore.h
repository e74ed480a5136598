#pragma once
// The current user's preferences store: keys under the user's root, each holding named values.
// Every key is one registry-export text file in the store, written atomically, so a crash
// leaves either the old or the new key and never a damaged one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TRegValue {
  std::string name;
  bool isDword = true;
  std::uint32_t dword = 0;
  std::string raw;  // for a value of another type: its text after "=", kept as it was read
};
using TRegValues = std::vector<TRegValue>;

// A key as the names on the way from the root ({"Software", "ScreenSaver", "Ririzave"}).
using TRegKeyPath = std::vector<std::string>;

// <config>/screensaver/registry, where <config> is $SCREENSAVER_CONFIG_HOME, else
// $XDG_CONFIG_HOME, else ~/.config.
std::string RegistryDir();
// The file that holds the key's values. Every name maps to one file name inside the store
// (escaped where it could not stand as it is), so no key path can reach outside it.
std::string RegKeyFileName(const TRegKeyPath& key);

bool RegKeyExists(const TRegKeyPath& key);
// Creates the key (and the keys on its way) when missing; false when that fails.
bool RegCreateKeyPath(const TRegKeyPath& key);
// The key's values; nullopt when the key does not exist.
std::optional<TRegValues> RegReadKey(const TRegKeyPath& key);
// Sets one value of an existing key (replacing the value of that name, compared without case),
// keeping the others; false when that fails (the key then stays as it was). Writers of one key
// take turns, so two writing at once lose no value.
bool RegWriteValue(const TRegKeyPath& key, const TRegValue& value);

}  // namespace platform
