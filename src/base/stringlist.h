#pragma once
// Text lines loaded from a stream, with the name=value lookup of the package blocks.
#include <string>
#include <string_view>
#include <vector>

#include "base/streams.h"

namespace base {

class TStringList {
public:
  // Reads from the stream's position up to the first NUL byte or the end. Lines
  // end at CR LF, a lone CR or a lone LF. Replaces the current lines.
  void LoadFromStream(TStream& stream);
  void SetText(std::string_view text);
  void Clear() { lines_.clear(); }

  // The value after the first "=" of the first line whose name equals the key (ASCII letters
  // compared without case), untrimmed; empty when no line matches.
  std::string Values(std::string_view name) const;
  int IndexOfName(std::string_view name) const;

  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int i) const { return lines_.at(static_cast<std::size_t>(i)); }
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& Lines() const { return lines_; }

private:
  std::vector<std::string> lines_;
};

bool SameText(std::string_view a, std::string_view b);

}  // namespace base
