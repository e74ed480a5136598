/*
 * Reads a WxH text, turning a malformed side into 0 so that a single range check catches every
 * mistake.
 */
#include "screen_size.h"

#include "items.h"

namespace saverpack {

TScreenSize ParseSize(const std::string& text, const std::string& option) {
  const std::size_t x = text.find('x');
  const auto side = [&](const std::string& digits) {
    // Five digits at most keep stoi within range. A second x, as in "1920x1080x5", lands in the
    // height and fails the digit test.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
  };
  const int width = x == std::string::npos ? 0 : side(text.substr(0, x));
  const int height = x == std::string::npos ? 0 : side(text.substr(x + 1));
  if (width < 16 || height < 16 || width > 16384 || height > 16384)
    throw EPackError(option + " wants a screen size such as 1920x1080 (16 to 16384 a side), not '" + text + "'");
  return {width, height};
}

TScreenSize ParseScreenSize(const std::string& text) { return ParseSize(text, "--screen"); }

}  // namespace saverpack
