#pragma once
// Settings and index keys with numbers: the parts in order, numbers in decimal without leading
// zeros, so Key("TransitionType", j, "Logo", i) gives "TransitionType2Logo0" for j = 2, i = 0.
#include <concepts>
#include <string>
#include <string_view>

namespace package {

inline void AppendKeyPart(std::string& key, std::string_view text) { key += text; }

template <std::integral N>
  requires(!std::same_as<N, char> && !std::same_as<N, bool>)
void AppendKeyPart(std::string& key, N number) {
  key += std::to_string(number);
}

template <typename... Parts>
std::string Key(const Parts&... parts) {
  std::string key;
  (AppendKeyPart(key, parts), ...);
  return key;
}

}  // namespace package
