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

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | (c >> 12 & 0x3F));
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Windows' registry editor and "reg export" write UTF-16LE after a byte-order mark. A lone
// surrogate or an odd last byte becomes U+FFFD.
std::string Utf8FromUtf16Le(std::string_view bytes) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t i) -> char32_t {
    return char32_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  if (i < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::string decoded;
  std::string_view text = bytes;
  if (bytes.starts_with("\xFF\xFE")) text = decoded = Utf8FromUtf16Le(bytes.substr(2));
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
