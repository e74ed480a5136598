/*
 * Buffers integer preference values between opening and closing a key. OpenKey reads the key into
 * memory; ReadInteger answers from that copy, while WriteInteger changes both the copy and a list
 * of pending values. CloseKey hands that list to the platform store in one call, so no written
 * value reaches the store earlier.
 */
#include "package/registry.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/stringlist.h"

namespace package {
namespace {

[[noreturn]] void Raise(std::string_view text, std::string_view name) {
  throw base::ERegistryException(base::Format(text, name));
}

template <class Values>
auto Find(Values& values, std::string_view name) -> decltype(&*values.begin()) {
  auto it = std::find_if(values.begin(), values.end(), [&](const platform::TRegValue& v) { return base::SameText(v.name, name); });
  return it == values.end() ? nullptr : &*it;
}

// Sets the value of that name (which keeps its first spelling), or adds it.
void Put(platform::TRegValues& values, const platform::TRegValue& value) {
  if (platform::TRegValue* old = Find(values, value.name))
    *old = platform::TRegValue{old->name, value.isDword, value.dword, value.raw};
  else
    values.push_back(value);
}

}  // namespace

std::string PrefsKeyPathOf(std::string_view saverName) {
  return "\\Software\\ScreenSaver\\" + std::string(saverName);
}

// Empty names (doubled or trailing separators) are skipped, as the registry does.
platform::TRegKeyPath TRegistry::Resolve(std::string_view key) const {
  platform::TRegKeyPath path;
  if (!key.starts_with('\\') && open_) path = current_;
  while (!key.empty()) {
    // Without a further separator, end becomes the length of the rest. "\Software\\A" is cut into
    // an empty name, "Software", another empty name and "A", of which two are kept.
    const std::size_t end = std::min(key.find('\\'), key.size());
    if (end > 0) path.emplace_back(key.substr(0, end));
    key.remove_prefix(std::min(end + 1, key.size()));
  }
  return path;
}

TRegistry::~TRegistry() {
  // An exception leaving a destructor would end the program.
  try {
    CloseKey();
  } catch (const base::ERegistryException&) {
  }
}

bool TRegistry::KeyExists(std::string_view key) const { return platform::RegKeyExists(Resolve(key)); }

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  // Resolved before the close, because a relative key builds on current_ only while open_ is set.
  platform::TRegKeyPath path = Resolve(key);
  CloseKey();
  platform::TRegKeyContents contents = platform::RegReadKey(path);
  const bool missing = contents.state == platform::TRegKeyState::rkMissing;
  // On a false return the key that was open before is already closed, and none is open.
  if (missing && (!canCreate || !platform::RegPrepareKey(path))) return false;
  current_ = std::move(path);
  contents_ = std::move(contents);
  create_ = missing;
  open_ = true;
  return true;
}

void TRegistry::CloseKey() {
  if (!open_) return;
  // Cleared before the store is touched, so when the write fails the key counts as closed and the
  // destructor does not try again.
  open_ = false;
  const platform::TRegValues written = std::move(written_);
  written_.clear();
  contents_ = {};
  if ((create_ || !written.empty()) && !platform::RegWriteKey(current_, written))
    Raise(base::msg::RegSetData, written.empty() ? std::string_view() : std::string_view(written.front().name));
}

std::string TRegistry::CurrentPath() const {
  std::string text;
  if (!open_) return text;
  for (const auto& name : current_) text += (text.empty() ? "" : "\\") + name;
  return text;
}

std::int32_t TRegistry::ReadInteger(std::string_view name) const {
  if (!open_) Raise(base::msg::RegGetData, name);
  const platform::TRegValue* value = Find(contents_.values, name);
  if (!value) Raise(base::msg::RegGetData, name);
  if (!value->isDword) Raise(base::msg::RegInvalidType, name);
  // A written -1 is held as 4294967295 and comes back here as -1.
  return static_cast<std::int32_t>(value->dword);
}

void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
  if (!open_ || contents_.state == platform::TRegKeyState::rkUnreadable || !platform::RegCanStoreName(name))
    Raise(base::msg::RegSetData, name);
  const platform::TRegValue data{std::string(name), true, static_cast<std::uint32_t>(value), {}};
  // The copy lets ReadInteger see the new value at once; written_ holds just what CloseKey must
  // store.
  Put(contents_.values, data);
  Put(written_, data);
}

}  // namespace package
