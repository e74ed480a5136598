#pragma once
// The current user's preferences store: keys under the user's root, each holding named values.
// Every key is one registry-export text file in the store, replaced atomically with all the
// values of one write, so a crash leaves either the old or the new key and never a damaged one.
#include <cstdint>
#include <string>
#include <string_view>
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

enum class TRegKeyState { rkMissing, rkUnreadable, rkRead };
struct TRegKeyContents {
  TRegKeyState state = TRegKeyState::rkMissing;
  TRegValues values;  // when read
};
// The key's values, parsed once. A key file that exists but cannot be read (no permission, not
// a regular file, larger than any key file of ours) is rkUnreadable.
TRegKeyContents RegReadKey(const TRegKeyPath& key);

// Makes the folders the key's file goes in (the keys above it exist from then on); false when
// the key cannot be created there.
bool RegPrepareKey(const TRegKeyPath& key);
// Whether a value of that name can be stored (a line break cannot).
bool RegCanStoreName(std::string_view name);
// Creates the key when missing and sets the values (each replacing the value of its name,
// compared without case), keeping the others, in one atomic replacement of the key's file.
// False when that fails or when the key's file exists but cannot be read; the file then stays
// as it was. Writers of one key take turns, so two writing at once lose no value.
bool RegWriteKey(const TRegKeyPath& key, const TRegValues& values);

}  // namespace platform
