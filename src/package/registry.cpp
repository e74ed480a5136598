#include "package/registry.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/stringlist.h"

namespace package {
namespace {

[[noreturn]] void Raise(std::string_view text, std::string_view name) {
  throw base::ERegistryException(base::Format(text, name));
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
    const std::size_t end = std::min(key.find('\\'), key.size());
    if (end > 0) path.emplace_back(key.substr(0, end));
    key.remove_prefix(std::min(end + 1, key.size()));
  }
  return path;
}

bool TRegistry::KeyExists(std::string_view key) const { return platform::RegKeyExists(Resolve(key)); }

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  platform::TRegKeyPath path = Resolve(key);
  const bool open = canCreate ? platform::RegCreateKeyPath(path) : platform::RegKeyExists(path);
  if (open) {
    current_ = std::move(path);
    open_ = true;
  }
  return open;
}

std::string TRegistry::CurrentPath() const {
  std::string text;
  if (!open_) return text;
  for (const auto& name : current_) text += (text.empty() ? "" : "\\") + name;
  return text;
}

std::int32_t TRegistry::ReadInteger(std::string_view name) const {
  if (!open_) Raise(base::msg::RegGetData, name);
  const auto values = platform::RegReadKey(current_);
  if (!values) Raise(base::msg::RegGetData, name);
  auto it = std::find_if(values->begin(), values->end(),
                         [&](const platform::TRegValue& v) { return base::SameText(v.name, name); });
  if (it == values->end()) Raise(base::msg::RegGetData, name);
  if (!it->isDword) Raise(base::msg::RegInvalidType, name);
  return static_cast<std::int32_t>(it->dword);
}

void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
  platform::TRegValue data;
  data.name = name;
  data.dword = static_cast<std::uint32_t>(value);
  if (!open_ || !platform::RegWriteValue(current_, data)) Raise(base::msg::RegSetData, name);
}

}  // namespace package
