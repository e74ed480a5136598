#include "helpers/temp_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testhelpers {
namespace {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

void PutEnv(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value ? value->c_str() : "");  // the empty value removes it
#else
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
#endif
}

// A folder of its own that only this user may enter, named so no other test picks it.
std::string MakePrivateDir(const std::string& path) {
  if (!std::filesystem::create_directory(path)) return {};
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  return path;
}

std::string MakeUniqueDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::string base = std::filesystem::temp_directory_path().string() + "/saver-test-";
  for (int attempt = 0; attempt < 100; ++attempt)
    if (std::string dir = MakePrivateDir(base + std::to_string(random())); !dir.empty()) return dir;
  throw std::runtime_error("cannot make a test folder in " + base);
}

// The registry key of a test's preferences, with everything under it (only Windows keeps them
// there; elsewhere they live in the config folder, removed with the tree).
void DeleteRegistryRoot([[maybe_unused]] const std::string& name) {
#ifdef _WIN32
  RegDeleteTreeA(HKEY_CURRENT_USER, name.c_str());
#endif
}

}  // namespace

TempDirs::TempDirs()
    : root_(MakeUniqueDir()),
      oldSystemDir_(GetEnv("SCREENSAVER_SYSTEM_DIR")),
      oldConfigHome_(GetEnv("SCREENSAVER_CONFIG_HOME")),
      registryRoot_(std::filesystem::path(root_).filename().string()),
      oldRegistryRoot_(GetEnv("SCREENSAVER_TEST_REGISTRY_ROOT")) {
  if (MakePrivateDir(SystemDir()).empty()) throw std::runtime_error("cannot make " + SystemDir());
  PutEnv("SCREENSAVER_SYSTEM_DIR", SystemDir());
  PutEnv("SCREENSAVER_CONFIG_HOME", ConfigHome());
  PutEnv("SCREENSAVER_TEST_REGISTRY_ROOT", registryRoot_);
}

TempDirs::~TempDirs() {
  PutEnv("SCREENSAVER_SYSTEM_DIR", oldSystemDir_);
  PutEnv("SCREENSAVER_CONFIG_HOME", oldConfigHome_);
  PutEnv("SCREENSAVER_TEST_REGISTRY_ROOT", oldRegistryRoot_);
  DeleteRegistryRoot(registryRoot_);
  std::error_code ignored;
  // Tests may leave read-only entries behind; make the tree removable first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
    if (!entry.is_symlink(ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

void TempDirs::ForgetPreferences() const {
  std::filesystem::remove_all(ConfigHome());
  DeleteRegistryRoot(registryRoot_);
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), old_(GetEnv(name_)) {
  PutEnv(name_, value);
}

ScopedEnv::~ScopedEnv() { PutEnv(name_, old_); }

}  // namespace testhelpers
