#include "helpers/temp_dirs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace testhelpers {
namespace {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

void PutEnv(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

std::string MakePrivateDir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/saver-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return buffer.data();
}

}  // namespace

TempDirs::TempDirs()
    : root_(MakePrivateDir()),
      oldSystemDir_(GetEnv("SCREENSAVER_SYSTEM_DIR")),
      oldConfigHome_(GetEnv("SCREENSAVER_CONFIG_HOME")) {
  if (::mkdir(SystemDir().c_str(), 0700) != 0) throw std::runtime_error("mkdir failed: " + SystemDir());
  PutEnv("SCREENSAVER_SYSTEM_DIR", SystemDir());
  PutEnv("SCREENSAVER_CONFIG_HOME", ConfigHome());
}

TempDirs::~TempDirs() {
  PutEnv("SCREENSAVER_SYSTEM_DIR", oldSystemDir_);
  PutEnv("SCREENSAVER_CONFIG_HOME", oldConfigHome_);
  std::error_code ignored;
  // Tests may leave read-only entries behind; make the tree removable first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
    if (!entry.is_symlink(ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), old_(GetEnv(name_)) {
  PutEnv(name_, value);
}

ScopedEnv::~ScopedEnv() { PutEnv(name_, old_); }

}  // namespace testhelpers
