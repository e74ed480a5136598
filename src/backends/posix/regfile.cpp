#include "backends/posix/regfile.h"

#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/intconv.h"
#include "base/stringlist.h"

namespace platform::posix {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
constexpr std::string_view kDword = "dword:";

std::vector<std::string> SplitLines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// "name" with \\ and \" escapes, or @ for the key's default value; the rest after "=" goes to
// data. False when the line is not a value line.
bool SplitValueLine(std::string_view line, std::string& name, std::string& data) {
  std::size_t at = 0;
  name.clear();
  if (line.starts_with("@")) {
    at = 1;
  } else if (line.starts_with("\"")) {
    for (at = 1; at < line.size() && line[at] != '"'; ++at) {
      if (line[at] == '\\' && at + 1 < line.size()) ++at;
      name += line[at];
    }
    if (at >= line.size()) return false;
    ++at;
  } else {
    return false;
  }
  if (at >= line.size() || line[at] != '=') return false;
  data = line.substr(at + 1);
  return true;
}

// dword:<one to eight hex digits>, prefix in any case.
std::optional<std::uint32_t> ParseDword(std::string_view data) {
  if (data.size() <= kDword.size() || !base::SameText(data.substr(0, kDword.size()), kDword))
    return std::nullopt;
  std::string_view digits = data.substr(kDword.size());
  std::int32_t value = 0;
  if (!base::TryStrToInt("$" + std::string(digits), value)) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// A line that carries on the value of the line before, which ends in a backslash: not blank,
// not a value or a key line. So a value's last backslash never swallows what follows it.
bool ContinuesValue(std::string_view line) {
  return !line.empty() && line[0] != '"' && line[0] != '@' && line[0] != '[';
}

std::string UpperCase(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The key path as the section line shows it; a control character would break the line.
std::string SectionName(const TRegKeyPath& key) {
  std::string out(kRoot);
  for (const auto& part : key) {
    out += '\\';
    for (unsigned char c : part) {
      if (c < 0x20 || c == 0x7F) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
      } else {
        out += static_cast<char>(c);
      }
    }
  }
  return out;
}

}  // namespace

TRegValues ParseRegFile(std::string_view text) {
  const std::vector<std::string> lines = SplitLines(text);
  struct Line {
    TRegValue value;
    bool removes;
  };
  std::vector<Line> found;
  // Where each name (compared without case) was given last: only that line counts.
  std::unordered_map<std::string, std::size_t> last;
  int sections = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("[") && ++sections > 1) break;
    TRegValue value;
    std::string data;
    if (!SplitValueLine(lines[i], value.name, data)) continue;
    // A value written over several lines continues after a trailing backslash.
    while (data.ends_with('\\') && i + 1 < lines.size() && ContinuesValue(lines[i + 1])) data += "\r\n" + lines[++i];
    const bool removes = data == "-";
    if (auto dword = ParseDword(data)) {
      value.dword = *dword;
    } else {
      value.isDword = false;
      value.raw = data;
    }
    last[UpperCase(value.name)] = found.size();
    found.push_back({std::move(value), removes});
  }
  TRegValues values;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (!found[i].removes && last[UpperCase(found[i].value.name)] == i) values.push_back(std::move(found[i].value));
  return values;
}

std::optional<std::string> FormatRegFile(const TRegKeyPath& key, const TRegValues& values) {
  std::string text = std::string(kHeader) + "\r\n\r\n[" + SectionName(key) + "]\r\n";
  for (const auto& value : values) {
    if (value.name.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    text += value.name.empty() ? std::string("@") : Quoted(value.name);
    if (value.isDword) {
      char data[16];
      std::snprintf(data, sizeof data, "%08x", value.dword);
      text += "=" + std::string(kDword) + data + "\r\n";
    } else {
      text += "=" + value.raw + "\r\n";
    }
  }
  return text + "\r\n";
}

}  // namespace platform::posix
