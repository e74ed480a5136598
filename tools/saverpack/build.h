#pragma once
// saverpack build: the engine image, zeros up to the index block, the index, zeros up to the
// items, the items, and the settings block last.
#include <string>
#include <vector>

namespace saverpack {

struct TBuildOptions {
  std::string EnginePath;
  std::string SettingsPath;
  std::string MediaDir;  // empty: the settings file's folder
  std::string OutputPath;
};

// Writes the package (through a temporary file beside it, so a failed build leaves no half
// package) and returns a warning for each item that the engine will read but the settings name
// no source for. Raises EPackError.
std::vector<std::string> BuildPackage(const TBuildOptions& options);

// A source name from the settings as a path inside the media folder: "\" separates folders as
// "/" does; absolute names, drive letters and ".." are refused so that the settings cannot
// pull in files from elsewhere.
std::string SourcePath(const std::string& mediaDir, const std::string& key, const std::string& name);

}  // namespace saverpack
