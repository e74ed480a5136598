#pragma once
// A private temporary directory for one test: SCREENSAVER_SYSTEM_DIR points at <root>/run
// (created 0700) and SCREENSAVER_CONFIG_HOME at <root>/config (left for the store to create);
// SCREENSAVER_TEST_REGISTRY_ROOT names a fresh key of the Windows registry, the folder's name,
// that the Windows store keeps its keys under.
// The previous values come back and the tree is removed when the object goes.
#include <optional>
#include <string>

namespace testhelpers {

class TempDirs {
public:
  TempDirs();
  ~TempDirs();
  TempDirs(const TempDirs&) = delete;
  TempDirs& operator=(const TempDirs&) = delete;

  const std::string& Root() const { return root_; }
  std::string SystemDir() const { return root_ + "/run"; }
  std::string ConfigHome() const { return root_ + "/config"; }
  // A path inside the root.
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  // Removes every preference stored so far, in the config folder or the registry key.
  void ForgetPreferences() const;

private:
  std::string root_;
  std::optional<std::string> oldSystemDir_, oldConfigHome_;
  std::string registryRoot_;
  std::optional<std::string> oldRegistryRoot_;
};

// Sets an environment variable for the lifetime of the object (unset when value is nullopt).
class ScopedEnv {
public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace testhelpers
