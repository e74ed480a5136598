#pragma once
// The text of one key file: registry-export format, lines ending CR LF ("\n" alone is read too),
// written in UTF-8 and read in UTF-8 or, after its byte-order mark, UTF-16LE (as Windows exports).
//   Windows Registry Editor Version 5.00
//   <blank>
//   [HKEY_CURRENT_USER\Software\ScreenSaver\Name]
//   "BgFullScreen"=dword:00000001
#include <optional>
#include <string>
#include <string_view>

#include "platform/regstore.h"

namespace platform::posix {

// Values of the first key section; a later line for the same name (compared without case)
// replaces an earlier one, and "=-" removes it.
TRegValues ParseRegFile(std::string_view text);
// nullopt when a value name cannot be written (it holds a line break).
std::optional<std::string> FormatRegFile(const TRegKeyPath& key, const TRegValues& values);

}  // namespace platform::posix
