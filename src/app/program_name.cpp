/*
 * Keeps what follows the last slash of argv[0], with a fixed name for null or empty.
 */
#include "app/program_name.h"

#include <string_view>

namespace app {

std::string ProgramName(const char* argv0) {
  std::string_view path = argv0 && *argv0 ? argv0 : "saverengine";
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace app
