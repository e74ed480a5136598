/*
 * Splits text into lines and looks up values in them by name. Loading gathers chunks into one
 * string up to the first NUL, then SetText replaces the earlier lines with the split result.
 * Lookups scan from the top on each call, so the first of two lines with the same name wins.
 */
#include "base/stringlist.h"

#include <algorithm>

namespace base {

bool SameText(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Only the text before the first NUL counts, so reading stops there instead of taking in the
// rest of the stream (behind the index block that is the whole media section).
void TStringList::LoadFromStream(TStream& stream) {
  std::string text;
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    // Reads go by whole chunks, so the stream's position afterwards can lie beyond the NUL.
    const std::int64_t n = stream.Read(chunk.data(), static_cast<std::int64_t>(chunk.size()));
    if (n <= 0) break;
    const std::string_view read(chunk.data(), static_cast<std::size_t>(n));
    const std::size_t nul = read.find('\0');
    text.append(read.substr(0, nul));
    if (nul != std::string_view::npos) break;
  }
  SetText(text);
}

void TStringList::SetText(std::string_view text) {
  lines_.clear();
  text = text.substr(0, text.find('\0'));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines_.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // CR LF counts as one break: "a\r\n\r\nb" gives "a", "" and "b", and a break at the very end
    // adds no empty line.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
  }
}

int TStringList::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view line = lines_[i];
    std::size_t eq = line.find('=');
    if (eq != std::string_view::npos && SameText(line.substr(0, eq), name)) return static_cast<int>(i);
  }
  return -1;
}

std::string TStringList::Values(std::string_view name) const {
  int i = IndexOfName(name);
  if (i < 0) return {};
  const std::string& line = lines_[static_cast<std::size_t>(i)];
  // For "a=b=c" the name is "a" and the value "b=c".
  return line.substr(line.find('=') + 1);
}

}  // namespace base
