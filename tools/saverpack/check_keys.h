#pragma once
// The key half of saverpack check: each line of a settings text against the key table, and
// every key the saver reads against the lines.
#include <map>
#include <string>
#include <vector>

#include "check.h"
#include "package/settings_keys.h"

namespace saverpack {

struct TSettingLine {
  int Number = 0;  // from 1
  std::string Name, Value;
};

// The lines of a settings text as the saver splits them, each key at its first line (the one
// the saver reads), names compared without case.
class TSettingsText {
public:
  explicit TSettingsText(const std::string& text);
  const std::vector<TSettingLine>& Lines() const { return lines_; }
  // The line the saver reads the key from; null when the text has none.
  const TSettingLine* Find(const std::string& key) const;

private:
  std::vector<TSettingLine> lines_;
  std::map<std::string, std::size_t> first_;  // lower-case name -> index in lines_
};

// A key the saver reads, with its numbers.
struct TReadKey {
  const package::TSettingKey* Key;
  int First = 0, Second = 0;
};

// Every key the saver and its dialog read with these settings, in table order per group
// instance. Counts that are malformed or out of range count as 0 here (and are findings).
std::vector<TReadKey> KeysRead(const TSettingsText& text);

void CheckLines(const TSettingsText& text, std::vector<TFinding>& findings);
void CheckKeysRead(const TSettingsText& text, std::vector<TFinding>& findings);

// The known key nearest to an unknown one, numbered as the unknown one is; empty when none is
// near.
std::string NearestKey(const std::string& name);

}  // namespace saverpack
