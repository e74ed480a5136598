#pragma once
// The screen size saverpack times a slideshow on (--screen WxH).
#include <string>

namespace saverpack {

struct TScreenSize {
  int Width = 1920, Height = 1080;
};

// "WxH", each side 16 to 16384; raises EPackError naming the option otherwise.
TScreenSize ParseSize(const std::string& text, const std::string& option);
TScreenSize ParseScreenSize(const std::string& text);

}  // namespace saverpack
