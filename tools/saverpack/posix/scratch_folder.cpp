/*
 * Ties a temporary folder's life to an object.
 */
#include "scratch_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace saverpack {

TScratchFolder::TScratchFolder(const std::string& purpose) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/saverpack-XXXXXX";
  // mkdtemp replaces the X's in place, so the pattern then holds the real path.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder " + purpose + ": " + std::strerror(errno));
  path_ = pattern;
}

TScratchFolder::~TScratchFolder() {
  // Taking the error here keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace saverpack
