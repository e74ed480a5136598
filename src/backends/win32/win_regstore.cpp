#include "backends/win32/win32.h"
#include "platform/regstore.h"

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// Tests give each case a private root key of its own, named in SCREENSAVER_TEST_REGISTRY_ROOT,
// that the store's keys go under; the program never sets it and keeps its keys at the top.
std::wstring TestRoot() {
  const char* root = std::getenv("SCREENSAVER_TEST_REGISTRY_ROOT");
  return root ? win32::Widen(root) : std::wstring();
}

std::wstring SubKeyOf(const TRegKeyPath& key) {
  std::wstring text = TestRoot();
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
    missing_ = status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
  }
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  bool Open() const { return key_ != nullptr; }
  // Whether the open failed because there is no such key (not for want of rights).
  bool Missing() const { return missing_; }
  HKEY Get() const { return key_; }

private:
  HKEY key_ = nullptr;
  bool missing_ = false;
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

// The parent of a key: the keys above it.
TRegKeyPath ParentOf(TRegKeyPath key) {
  if (!key.empty()) key.pop_back();
  return key;
}

}  // namespace

bool RegKeyExists(const TRegKeyPath& key) { return Key(key, false, KEY_READ).Open(); }

TRegKeyContents RegReadKey(const TRegKeyPath& key) {
  Key open(key, false, KEY_QUERY_VALUE);
  if (!open.Open())
    return {open.Missing() ? TRegKeyState::rkMissing : TRegKeyState::rkUnreadable, {}};
  TRegKeyContents contents{TRegKeyState::rkRead, {}};
  TRegValue value;
  for (DWORD index = 0; ReadValue(open.Get(), index, value); ++index)
    contents.values.push_back(value);
  return contents;
}

bool RegPrepareKey(const TRegKeyPath& key) { return Key(ParentOf(key), true, KEY_READ).Open(); }

// The registry takes any name, but the registry-export files, which import into it and back,
// keep one value a line.
bool RegCanStoreName(std::string_view name) { return name.find_first_of("\r\n") == std::string_view::npos; }

bool RegWriteKey(const TRegKeyPath& key, const TRegValues& values) {
  Key open(key, true, KEY_SET_VALUE);
  if (!open.Open()) return false;
  bool written = true;
  for (const TRegValue& value : values) {
    const DWORD data = value.dword;
    written = value.isDword &&
              RegSetValueExW(open.Get(), win32::Widen(value.name).c_str(), 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS &&
              written;
  }
  return written;
}

}  // namespace platform
