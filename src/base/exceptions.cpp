/*
 * Puts an argument into a message text; text without "%s" comes back unchanged.
 */
#include "base/exceptions.h"

namespace base {

std::string Format(std::string_view text, std::string_view arg) {
  std::string out(text);
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, arg);
  return out;
}

}  // namespace base
