#pragma once
// A content package as editable parts: the settings lines in order, the items with the index
// keys that locate them, and replacements for the generated index values. The full package
// exercises every feature; the hostile cases change parts of it and build the file again.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "helpers/package_writer.h"

namespace robust_tests {

using testhelpers::Bytes;

class HostilePackage {
 public:
  // A start-up picture, four backgrounds (cut, pattern, blocks, moving, tiled, full-screen and
  // offset placements), seven logos (motion kinds 0 to 6, masked and plain, picture masks),
  // a MIDI and a wave track, and a moving video clip. The clip is made in the scratch folder.
  static HostilePackage Full(const std::string& scratchDir);

  // Every settings line whose key belongs to the family gets the value (see KeyInFamily); true
  // when one did.
  bool SetSettings(const std::string& family, const std::string& value);
  bool RemoveSettings(const std::string& family);
  // Every index line of the family gets the value; "@end" stands for the file size, "@end-N"
  // for N bytes before the end and "@same:KEY" for the generated value of KEY.
  bool SetIndex(const std::string& family, const std::string& value);
  bool RemoveIndex(const std::string& family);
  // An index line after the generated ones, its value as for SetIndex.
  void AddIndexLine(const std::string& key, const std::string& value) {
    extraIndex_.emplace_back(key, value);
  }
  // The bytes of every item whose pointer key belongs to the family.
  template <typename Edit>
  bool EditItems(const std::string& family, Edit edit) {
    bool found = false;
    for (Item& item : items_)
      if (KeyInFamily(item.pointerKey, family)) {
        edit(item.bytes);
        found = true;
      }
    return found;
  }

  void SetSetting(const std::string& key, const std::string& value);
  std::vector<std::string> SettingKeys() const;
  std::vector<std::string> IndexKeys() const;
  std::vector<std::string> ItemKeys() const;
  std::size_t ItemCount() const { return items_.size(); }
  Bytes& ItemBytes(std::size_t i) { return items_.at(i).bytes; }

  // The built file ends after this many bytes (counted back from the end when negative).
  void CutFile(std::int64_t size) { cut_ = size; }

  Bytes Build() const;

  // A key of a family: the family name itself, or, for a name ending in a letter, the name
  // followed by a decimal number, optionally followed by "Logo" and a number
  // ("BgPointer" holds "BgPointer2", "TransitionType" holds "TransitionType1Logo3").
  static bool KeyInFamily(const std::string& key, const std::string& family);

 private:
  struct Item {
    std::string pointerKey, sizeKey;
    Bytes bytes;
  };
  HostilePackage& Setting(const std::string& key, const std::string& value);
  HostilePackage& AddItem(std::string pointerKey, std::string sizeKey, Bytes bytes);
  std::vector<std::pair<std::string, std::string>> IndexLines(std::int64_t fileSize) const;

  std::vector<std::pair<std::string, std::string>> settings_;
  std::vector<Item> items_;
  // Index key -> replacement value; nullopt removes the line.
  std::map<std::string, std::optional<std::string>> indexEdits_;
  std::vector<std::pair<std::string, std::string>> extraIndex_;
  std::optional<std::int64_t> cut_;
};

}  // namespace robust_tests
