#pragma once
// saverpack build: the engine image, zeros up to the index block, the index, zeros up to the
// items, the items, and the settings block last.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/stringlist.h"
#include "items.h"
#include "screen_size.h"
#include "system.h"

namespace saverpack {

struct TBuildOptions {
  std::string EnginePath;  // empty: DefaultEngine()
  std::string SettingsPath;
  std::string MediaDir;  // empty: the settings file's folder
  std::string OutputPath;
  bool Force = false;  // pack even when the check finds errors
  TScreenSize Screen = {};  // the screen the summary times the slideshow on
};

// Checks the settings and their items (the findings go to the stream), refuses on errors
// unless forced, then writes the package through a temporary file beside it, so a failed
// build leaves no half package. Raises EPackError.
// Returns the summary line of what the saver holds.
std::string BuildPackage(const TBuildOptions& options, std::ostream& findings);

struct TPlacedItem {
  TItemSlot Slot;
  std::string Path;
  std::int64_t Offset = 0;
  std::int64_t Size = 0;
};

// The items the settings name a source for, laid out one after the other from offset 630000.
// Raises EPackError for a source that is missing, empty or not a file.
std::vector<TPlacedItem> PlaceItems(const base::TStringList& settings, const std::string& mediaDir);

// The index block's text; raises EPackError when it does not fit below the items.
std::string IndexText(const std::vector<TPlacedItem>& items);

// Writes the whole file; raises EPackError.
void WriteTextFile(const std::string& path, const std::string& text);

// A source name from the settings as a path inside the media folder: "\" separates folders as
// "/" does; absolute names, drive letters and ".." are refused so that the settings cannot
// pull in files from elsewhere.
std::string SourcePath(const std::string& mediaDir, const std::string& key, const std::string& name);

}  // namespace saverpack
