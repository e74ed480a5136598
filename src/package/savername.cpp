#include "package/savername.h"

#include "platform/files.h"

namespace package {

std::string SaverNameOf(std::string_view programPath) {
  // The search for the separator starts at the second to last character.
  const std::size_t last =
      programPath.size() >= 2 ? programPath.find_last_of(platform::kPathSeparators, programPath.size() - 2) : std::string_view::npos;
  const std::size_t start = last + 1;  // npos + 1 is 0: no folder at all
  const std::size_t nameLength = programPath.size() - start;
  if (nameLength <= 4) return {};
  return std::string(programPath.substr(start, nameLength - 4));
}

}  // namespace package
