/*
 * Turns a path into a TFileStatus without opening it; a failed lookup comes back as a message, not
 * an exception.
 */
#include "file_status.h"

#include <filesystem>
#include <system_error>

namespace saverpack {

TFileStatus StatusOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) return {false, false, 0, error.message()};
  if (!fs::is_regular_file(status)) return {true, false, 0, ""};
  // The file can vanish after the first lookup, so this one is checked too.
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return {false, false, 0, error.message()};
  return {true, true, std::int64_t(size), ""};
}

}  // namespace saverpack
