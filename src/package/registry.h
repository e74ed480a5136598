#pragma once
// The registry accessor over the current user's preferences store. Key texts use "\" between
// names; one that starts with "\" goes from the root, any other from the open key. Values are
// 32-bit integers (booleans as 1 and 0, any non-zero reading as true).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/regstore.h"

namespace package {

// "\Software\ScreenSaver\" + the saver's name: the key of one saver's preferences.
std::string PrefsKeyPathOf(std::string_view saverName);

class TRegistry {
public:
  // Opens the key and closes it again at once.
  bool KeyExists(std::string_view key) const;
  // Whether the key is open afterwards; with canCreate a missing key is made first.
  bool OpenKey(std::string_view key, bool canCreate);
  void CloseKey() { open_ = false; }
  // The open key without the leading separator; empty while none is open.
  std::string CurrentPath() const;

  // A missing value (or no open key) raises "Failed to get data for '%s'"; a value of another
  // type "Invalid data type for '%s'".
  bool ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }
  std::int32_t ReadInteger(std::string_view name) const;
  // A value that cannot be stored raises "Failed to set data for '%s'".
  void WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }
  void WriteInteger(std::string_view name, std::int32_t value);

private:
  platform::TRegKeyPath Resolve(std::string_view key) const;

  bool open_ = false;
  platform::TRegKeyPath current_;
};

}  // namespace package
