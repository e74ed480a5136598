#pragma once
// saverpack check: everything in a settings text, and in the items it names, that the saver or
// its dialog would trip on, each finding with its line, its key and what to do about it.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "items.h"
#include "package_file.h"
#include "screen_size.h"

namespace saverpack {

// The finding of a settings text saved with a UTF-8 byte-order mark.
inline constexpr const char* kByteOrderMarkFinding =
    "the file starts with a UTF-8 byte-order mark, which the saver reads as part of the first key";

struct TFinding {
  enum TLevel { flError, flWarning } Level = flError;
  int Line = 0;     // 0: no line (a missing key, an item)
  std::string Key;  // empty: the settings as a whole
  std::string Text;
  std::string Hint;
  // The key whose own finding, if it is an error, this one follows from: the count that leaves
  // a line unread, the key a misspelt one was meant to be. Such findings are told under it.
  std::string Cause = {};
};

// Where the items come from: a media folder, or a built saver's package.
class TItemSource {
public:
  virtual ~TItemSource() = default;
  // The item's bytes, or nullopt with the reason it cannot be read.
  virtual std::optional<std::string> Read(const TItemSlot& slot, const std::string& sourceName,
                                          std::string& problem) const = 0;
  // A media folder needs the settings to name each item's file; a package holds the items.
  virtual bool NeedsSourceNames() const = 0;
};

// The findings of a settings text, in order: the lines, the keys the saver reads, the items
// (pictures among them decoded as the saver decodes them).
std::vector<TFinding> CheckText(const std::string& text, const TItemSource& items);

// The sources in a settings file's media folder, found as build finds them.
class TMediaFolder : public TItemSource {
public:
  explicit TMediaFolder(std::string dir) : dir_(std::move(dir)) {}
  const std::string& Dir() const { return dir_; }
  std::optional<std::string> Read(const TItemSlot& slot, const std::string& sourceName,
                                  std::string& problem) const override;
  bool NeedsSourceNames() const override { return true; }

private:
  std::string dir_;
};

// A built saver's items, found through its index.
class TPackageItems : public TItemSource {
public:
  TPackageItems(TPackageFile& file, const base::TStringList& index) : file_(file), index_(index) {}
  std::optional<std::string> Read(const TItemSlot& slot, const std::string& sourceName,
                                  std::string& problem) const override;
  bool NeedsSourceNames() const override { return false; }

private:
  TPackageFile& file_;
  const base::TStringList& index_;
};

// A settings text with its items in a media folder; also whether the index would fit.
std::vector<TFinding> CheckSettings(const std::string& text, const TMediaFolder& folder);

// A built saver: its settings and the items in its package, and its file name.
std::vector<TFinding> CheckPackage(const std::string& path);

// A saver's name is its file name without the last four characters; a warning when that is
// not what its author meant.
std::optional<TFinding> CheckSaverFileName(const std::string& path);

// "FILE:LINE: error: KEY: text (hint)" lines; returns the number of errors.
int PrintFindings(const std::vector<TFinding>& findings, const std::string& file, std::ostream& out);

// saverpack check FILE [--media-dir DIR]: a settings text, or a built saver (by its package).
int CheckFile(const std::string& path, const std::string& mediaDir, TScreenSize screen, std::ostream& out);

}  // namespace saverpack
