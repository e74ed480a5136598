#include "backends/win32/win32.h"
#include "platform/regstore.h"

#include <vector>

namespace platform {
namespace {

std::wstring SubKeyOf(const TRegKeyPath& key) {
  std::wstring text;
  for (const auto& name : key) text += (text.empty() ? L"" : L"\\") + win32::Widen(name);
  return text;
}

// An open key of the current user's part of the registry.
class Key {
public:
  Key(const TRegKeyPath& path, bool create, REGSAM access) {
    const std::wstring subKey = SubKeyOf(path);
    LSTATUS status =
        create ? RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, access,
                                 nullptr, &key_, nullptr)
               : RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, access, &key_);
    if (status != ERROR_SUCCESS) key_ = nullptr;
  }
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  bool Open() const { return key_ != nullptr; }
  HKEY Get() const { return key_; }

private:
  HKEY key_ = nullptr;
};

// One value by its index; false once past the last. The name comes first, the data by name.
bool ReadValue(HKEY key, DWORD index, TRegValue& value) {
  wchar_t name[16384];
  DWORD nameLength = DWORD(std::size(name));
  if (RegEnumValueW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
      ERROR_SUCCESS)
    return false;
  value.name = win32::Narrow(std::wstring_view(name, nameLength));
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof data;
  LSTATUS status =
      RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  value.isDword = status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof data;
  value.dword = value.isDword ? data : 0;
  return true;
}

}  // namespace

bool RegKeyExists(const TRegKeyPath& key) { return Key(key, false, KEY_READ).Open(); }

bool RegCreateKeyPath(const TRegKeyPath& key) { return Key(key, true, KEY_READ).Open(); }

std::optional<TRegValues> RegReadKey(const TRegKeyPath& key) {
  Key open(key, false, KEY_QUERY_VALUE);
  if (!open.Open()) return std::nullopt;
  TRegValues values;
  TRegValue value;
  for (DWORD index = 0; ReadValue(open.Get(), index, value); ++index) values.push_back(value);
  return values;
}

bool RegWriteValue(const TRegKeyPath& key, const TRegValue& value) {
  Key open(key, false, KEY_SET_VALUE);
  if (!open.Open() || !value.isDword) return false;
  const DWORD data = value.dword;
  return RegSetValueExW(open.Get(), win32::Widen(value.name).c_str(), 0, REG_DWORD,
                        reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
}

}  // namespace platform
