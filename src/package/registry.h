#pragma once
// The registry accessor over the current user's preferences store. Key texts use "\" between
// names; one that starts with "\" goes from the root, any other from the open key. Values are
// 32-bit integers (booleans as 1 and 0, any non-zero reading as true).
#include <cstdint>
#include <string>
#include <string_view>

#include "package/preference_keys.h"
#include "platform/regstore.h"

namespace package {

// "\Software\ScreenSaver\" + the saver's name: the key of one saver's preferences.
std::string PrefsKeyPathOf(std::string_view saverName);

// A key is read once when it is opened; the values written while it is open are stored
// together when it is closed, in one replacement of the key, so a crash in between leaves the
// key as it was.
class TRegistry {
public:
  TRegistry() = default;
  // Closes an open key; a failure to store its values goes unreported here.
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Opens the key and closes it again at once.
  bool KeyExists(std::string_view key) const;
  // Whether the key is open afterwards; with canCreate a missing key is made when it is closed.
  // An open key is closed first.
  bool OpenKey(std::string_view key, bool canCreate);
  // Stores the values written since the key was opened (and makes a key opened for creating),
  // then closes it. A failure raises "Failed to set data for '%s'" naming the first of those
  // values; the key is closed all the same.
  void CloseKey();
  // The open key without the leading separator; empty while none is open.
  std::string CurrentPath() const;

  // A missing value (or no open key, or one whose file cannot be read) raises "Failed to get
  // data for '%s'"; a value of another type "Invalid data type for '%s'".
  bool ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }
  std::int32_t ReadInteger(std::string_view name) const;
  // No open key, a key whose file exists but cannot be read, or a name that cannot be stored
  // raise "Failed to set data for '%s'".
  void WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }
  void WriteInteger(std::string_view name, std::int32_t value);

  // The same, for the values of the preferences table.
  bool ReadBool(const TPreferenceKey& key) const { return ReadBool(PreferenceName(key)); }
  std::int32_t ReadInteger(const TPreferenceKey& key, int entry) const {
    return ReadInteger(PreferenceName(key, entry));
  }
  void WriteBool(const TPreferenceKey& key, bool value) { WriteBool(PreferenceName(key), value); }
  void WriteInteger(const TPreferenceKey& key, int entry, std::int32_t value) {
    WriteInteger(PreferenceName(key, entry), value);
  }

private:
  platform::TRegKeyPath Resolve(std::string_view key) const;

  bool open_ = false;
  bool create_ = false;
  platform::TRegKeyPath current_;
  platform::TRegKeyContents contents_;  // as read when opened, with the values written since
  platform::TRegValues written_;
};

}  // namespace package
