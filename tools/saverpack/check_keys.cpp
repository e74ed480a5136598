/*
 * Checks the keys and values of a settings text from two sides. CheckLines goes through the lines
 * as written and finds repeated, unknown and uncounted ones; CheckKeysRead goes through the keys
 * the saver will ask for, worked out from the switches and counts, and finds missing and bad
 * numbers. Both look keys up through TSettingsText, which ignores case and answers with the first
 * line of a name, as the saver does. The ranges, rules and wording for each key come from the
 * package's key table. Findings that follow from another key carry it in Cause, so that they can
 * be folded under that key's error later.
 */
#include "check_keys.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/intconv.h"
#include "base/stringlist.h"
#include "effects/bgeffect/bgeffect.h"
#include "package/motion_kinds.h"
#include "package_file.h"
#include "text.h"

namespace saverpack {
namespace {

using package::TKeyGroup;
using package::TKeyNumbers;
using package::TKeyType;
using package::TSettingKey;
namespace keys = package::keys;

// Comment lines: the saver reads no key from a line without "=", and the checker does not
// take a line starting with ";" or "#" for a mistyped key.
bool IsComment(const std::string& line) { return line.empty() || line[0] == ';' || line[0] == '#'; }

// A bound of kAnyInt is written out as the largest 32-bit integer, so the hint shows a number the
// author can use.
std::string Range(const TSettingKey& key) {
  const auto bound = [](std::int32_t v) {
    return v == package::kAnyInt ? std::string("2147483647") : std::to_string(v);
  };
  return "an integer from " + bound(key.Min) + " to " + bound(key.Max);
}

// The count the saver reads from the key, within the key's range; 0 when it is missing,
// malformed or out of range (each of which is a finding of its own).
int CountOf(const TSettingsText& text, const TSettingKey& key, int number = 0) {
  // A count beyond the key's Max gives 0 and not Max, so one bad count does not bring a flood of
  // missing keys with it. The lines it should have counted then look uncounted, and
  // CheckBeyondCount names the count as their cause.
  const TSettingLine* line = text.Find(package::NumberedKey(key, number));
  std::int32_t count = 0;
  if (!line || !base::TryStrToInt(line->Value, count)) return 0;
  return count < 0 || count > key.Max ? 0 : count;
}

// Only the exact text "true" switches on; "True" and a missing line are off.
bool IsOn(const TSettingsText& text, const TSettingKey& key) {
  const TSettingLine* line = text.Find(key.Name);
  return line && line->Value == "true";
}

bool GroupIsRead(const TSettingsText& text, TKeyGroup group) {
  // The start-up group works the other way round from the rest: it is read unless its switch says
  // exactly "false", so a missing or misspelt value leaves it on. Other groups need "true", and a
  // group without a switch is always read.
  if (group == TKeyGroup::kgStartUp) {
    const TSettingLine* line = text.Find(keys::StartUpImage.Name);
    return !line || line->Value != "false";
  }
  const TSettingKey* const switchKey = package::GroupInfo(group).Switch;
  return !switchKey || IsOn(text, *switchKey);
}

void AddNumbered(const TSettingKey& key, const TSettingsText& text, std::vector<TReadKey>& keys) {
  // Appends the key once for each number its count covers, or once without a number if nothing
  // counts it.
  const TSettingKey* const counting = package::CountingKey(key.Numbers);
  if (!counting) {
    keys.push_back({&key});
  } else if (key.Numbers != TKeyNumbers::knLogoPicture) {
    for (int n = 0, count = CountOf(text, *counting); n < count; ++n) keys.push_back({&key, n});
  } else {
    // Two counts are nested here, and the picture is stored before the logo. With two logos
    // holding one and two pictures, the pairs of picture and logo are (0, 0), (0, 1) and (1, 1).
    for (int i = 0, count = CountOf(text, keys::NumberOfLogos); i < count; ++i)
      for (int j = 0, pictures = CountOf(text, keys::NumberLogo, i); j < pictures; ++j) keys.push_back({&key, j, i});
  }
}

// The edit distance: the fewest letters inserted, removed or replaced to turn a into b, so
// "AudoNo" is 1 away from "AudioNo". One row is enough, as row[k] holds the distance from the
// first i letters of a to the first k of b.
int Distance(const std::string& a, const std::string& b) {
  std::vector<int> row(b.size() + 1);
  for (std::size_t k = 0; k <= b.size(); ++k) row[k] = int(k);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = int(i);
    for (std::size_t k = 1; k <= b.size(); ++k) {
      // The old value is saved before it is overwritten, because the next column needs it as its
      // diagonal.
      const int above = row[k];
      row[k] = std::min({row[k] + 1, row[k - 1] + 1, diagonal + (a[i - 1] == b[k - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The numbers in a key, in order: "EfectLogo12" gives {12}.
std::vector<int> NumbersIn(const std::string& name) {
  std::vector<int> numbers;
  for (std::size_t k = 0; k < name.size();) {
    if (!std::isdigit(static_cast<unsigned char>(name[k]))) {
      ++k;
      continue;
    }
    const std::size_t end = name.find_first_not_of("0123456789", k);
    // At most six digits are converted, so stoi cannot overflow: "1234567" gives 123456. When the
    // digits run to the end of the name, end is npos and the limit of six still holds.
    numbers.push_back(std::stoi(name.substr(k, std::min<std::size_t>(end - k, 6))));
    k = end == std::string::npos ? name.size() : end;
  }
  return numbers;
}

std::string CandidateFor(const TSettingKey& key, const std::vector<int>& numbers) {
  // A key takes no number, one number, or two for a logo's picture. The numbers of the misspelt
  // name are put into the candidate, so "EfectLogo12" is compared with the key numbered 12 and the
  // hint can be copied as it stands. With too few numbers the key's pattern is used, and surplus
  // ones are ignored.
  const std::size_t wanted = key.Numbers == TKeyNumbers::knNone ? 0 : key.Numbers == TKeyNumbers::knLogoPicture ? 2 : 1;
  if (numbers.size() < wanted) return package::KeyPattern(key);
  return package::NumberedKey(key, wanted > 0 ? numbers[0] : 0, wanted > 1 ? numbers[1] : 0);
}

void CheckSwitchValue(const TSettingLine& line, const TSettingKey& key, std::vector<TFinding>& findings) {
  if (line.Value == "true" || line.Value == "false") return;
  // The key's type decides what a wrong word means: "yes" turns a ktNotFalse key on and a ktTrue
  // key off.
  const bool on = key.Type == TKeyType::ktNotFalse;
  findings.push_back({TFinding::flWarning, line.Number, line.Name,
                      "'" + Printable(line.Value) + "' is neither \"true\" nor \"false\": it counts as " +
                          (on ? "on" : "off"),
                      "write true or false, in small letters"});
}

// Whether the background whose block size the line gives comes in by a block transition.
bool BlockTransition(const TSettingsText& text, const TSettingLine& line) {
  const package::TKeyMatch match = package::MatchSettingKey(line.Name);
  // The transition is found by the number in the block size's own key. The stored value is one
  // below the number IsBlockTransition expects, so a stored 0 asks about 1. Without a readable
  // transition the answer is no, and the block size goes unreported.
  const TSettingLine* type = text.Find(package::NumberedKey(keys::BgTranstype, match.First));
  std::int32_t stored = 0;
  return type && base::TryStrToInt(type->Value, stored) && effects::IsBlockTransition(stored + 1);
}

// Milliseconds as seconds with one decimal: 4564 gives "4.6".
std::string Seconds(std::int64_t milliseconds) {
  // Adding 50 before the division rounds to the nearest tenth: 4564 gives 46 tenths, and so does
  // 4550.
  const std::int64_t tenths = (milliseconds + 50) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// What the saver makes of a value outside the key's range, as its row says.
TFinding BeyondRange(const TSettingLine& line, const TSettingKey& key, std::int32_t value) {
  using enum package::TBeyondRule;
  const std::string v = std::to_string(value);
  const std::string hint = Range(key) + " (" + key.Meaning + ")";
  const auto error = [&](const std::string& text) { return TFinding{TFinding::flError, line.Number, line.Name, text, hint}; };
  const auto warning = [&](const std::string& text) { return TFinding{TFinding::flWarning, line.Number, line.Name, text, hint}; };
  // Expects a value already known to lie outside the range. The rule decides between an error and
  // a warning.
  switch (key.Rule) {
    case brAny: break;
    case brError: return error(v + " is out of range: " + key.Beyond);
    case brCliff:
    case brBlock: return error(v + ": " + key.Beyond);
    case brCount:
      // Too low and too high differ: below Min the count is merely taken as something else, above
      // Max the saver stops.
      if (value < key.Min) return warning(v + " counts as " + key.Beyond);
      return error(v + " is more than the saver's table holds: it stops with \"'" + v + "' is out of range for " +
                   line.Name + " (at most " + std::to_string(key.Max) + ")\"");
    case brTimer16: {
      // Only the low 16 bits are kept: 70000 becomes 4464. A multiple of 65536 becomes 0, which is
      // the one case here that is an error.
      const std::uint16_t kept = static_cast<std::uint16_t>(value);
      if (kept == 0) return error(v + " ms leaves its 16-bit timer at 0, which never ticks: " + key.Beyond);
      return warning(v + " ms becomes " + std::to_string(kept) + " ms: the timer holds at most 65535 ms");
    }
    case brPause16: {
      // The pause is turned into milliseconds plus 100 before it is cut to 16 bits: 70 s gives
      // 70100, which leaves 4564 and is shown as 4.6 s. The product is taken in 64 bits because a
      // large number of seconds times 1000 overflows 32.
      const std::uint16_t kept = static_cast<std::uint16_t>(std::int64_t{value} * 1000 + 100);
      return warning(v + " s becomes " + Seconds(kept) + " s: the pause timer holds at most 65.5 s");
    }
    // 300 is kept as 44, and -1 as 255.
    case brLowByte: return warning(v + " is kept as " + std::to_string(value & 255) + ": only the low 8 bits count");
    case brCopes: return warning(v + " is out of range: " + key.Beyond);
  }
  return warning(v + " is out of range");
}

void CheckIntValue(const TSettingLine& line, const TSettingKey& key, const TSettingsText& text,
                   std::vector<TFinding>& findings) {
  std::int32_t value = 0;
  // The two motion keys are recognised by address, so the key passed in must be the table's own
  // object and not a copy.
  const bool motion = &key == &keys::EffectLogo || &key == &keys::VidEffect;
  if (motion && base::TryStrToInt(line.Value, value) && value == package::mkTarget)
    findings.push_back({TFinding::flWarning, line.Number, line.Name,
                        "motion kind 6 never gets a target: it stays in the top-left corner", "choose a kind from 1 to 5"});
  // Text that is no integer ends the check here, as there is no value to hold against a range.
  // Past this point a brBlock key out of range is reported only if its background really uses a
  // block transition; for others the size has no effect.
  if (!base::TryStrToInt(line.Value, value)) {
    findings.push_back({TFinding::flError, line.Number, line.Name,
                        "'" + Printable(line.Value) + "' is not a valid integer value", Range(key)});
  } else if ((value < key.Min || value > key.Max) && (key.Rule != package::TBeyondRule::brBlock || BlockTransition(text, line))) {
    findings.push_back(BeyondRange(line, key, value));
  }
}

// A key of the table on a line the saver never reads because a count stops short of it.
void CheckBeyondCount(const TSettingLine& line, const package::TKeyMatch& match, const TSettingsText& text,
                      std::vector<TFinding>& findings) {
  // With the group's switch off the line goes unread for another reason than its count, so nothing
  // is said.
  if (!GroupIsRead(text, match.Key->Group)) return;
  const TSettingKey* counting = package::CountingKey(match.Key->Numbers);
  if (!counting) return;
  int number = match.First, countNumber = 0;
  if (match.Key->Numbers == TKeyNumbers::knLogoPicture) {
    // For a logo's picture either of two counts can be the one that stops short. If the logo
    // itself is counted, its own NumberLogo is compared with the picture's number; otherwise
    // NumberOfLogos is compared with the logo's. With one logo of two pictures, picture 2 of logo
    // 0 is blamed on NumberLogo, and each picture of logo 1 on NumberOfLogos.
    if (match.Second < CountOf(text, keys::NumberOfLogos))
      countNumber = match.Second;
    else
      counting = &keys::NumberOfLogos, number = match.Second;
  }
  const int count = CountOf(text, *counting, countNumber);
  // Numbers start at 0, so a count of 2 covers 0 and 1.
  if (number < count) return;
  const std::string countKey = package::NumberedKey(*counting, countNumber);
  findings.push_back({TFinding::flWarning, line.Number, line.Name,
                      "not read: " + countKey + " is " + std::to_string(count),
                      "raise " + countKey + " to count it, or remove the line", countKey});
}

}  // namespace

// Splits at the first "=", so "a=b=c" has the name "a" and the value "b=c". Spaces are kept on
// both sides. Skipped lines still count towards the numbers, which start at 1.
TSettingsText::TSettingsText(const std::string& text) {
  base::TStringList list;
  list.SetText(text);
  for (int k = 0; k < list.Count(); ++k) {
    const std::string& line = list[k];
    const std::size_t equals = line.find('=');
    if (IsComment(line) || equals == std::string::npos) continue;
    lines_.push_back({k + 1, line.substr(0, equals), line.substr(equals + 1)});
    // emplace keeps the first line of a repeated key, while lines_ holds them all. The map stores
    // indexes because pointers would go stale as lines_ grows.
    first_.emplace(Lower(lines_.back().Name), lines_.size() - 1);
  }
}

// The pointer leads into lines_ and is good only as long as this object lives. nullptr means the
// key is not there, which callers have to test.
const TSettingLine* TSettingsText::Find(const std::string& key) const {
  const auto found = first_.find(Lower(key));
  return found == first_.end() ? nullptr : &lines_[found->second];
}

// File keys are left out: CheckItems deals with the sources, which a built saver can do without.
std::vector<TReadKey> KeysRead(const TSettingsText& text) {
  std::vector<TReadKey> keys;
  for (const TSettingKey* row : package::SettingKeys())
    if (const TSettingKey& key = *row; key.Type != TKeyType::ktFile && GroupIsRead(text, key.Group)) AddNumbered(key, text, keys);
  return keys;
}

std::string NearestKey(const std::string& name) {
  const std::vector<int> numbers = NumbersIn(name);
  std::string best;
  // Allows a quarter of the name's length in edits, but never fewer than 2: a name of 8 letters
  // may be 2 away, one of 20 letters 5. The added 1 goes with the strict comparison below, which
  // also lets the earlier key in the table win a tie. An empty result means nothing was close
  // enough.
  int bestDistance = std::max<int>(2, int(name.size()) / 4) + 1;
  for (const TSettingKey* key : package::SettingKeys()) {
    const std::string candidate = CandidateFor(*key, numbers);
    const int distance = Distance(Lower(name), Lower(candidate));
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

// Editors that save "UTF-8 with BOM" put three bytes before the first line, which the saver
// takes as part of it: a key there is lost under another name.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool CheckByteOrderMark(const TSettingLine& line, std::vector<TFinding>& findings) {
  if (line.Number != 1 || !line.Name.starts_with(kByteOrderMark)) return false;
  const std::string key = line.Name.substr(kByteOrderMark.size());
  // The finding names the key without the mark, as its cause too. If the key check then finds that
  // key missing, the two become one error; if a later line gives the key again, this stays a
  // warning of its own.
  findings.push_back({TFinding::flWarning, 1, key, std::string(kByteOrderMarkFinding) + ": it does not find " + key,
                      "save the file without a byte-order mark (plain UTF-8 or ASCII)", key});
  return true;
}

void CheckLines(const TSettingsText& text, std::vector<TFinding>& findings) {
  for (const TSettingLine& line : text.Lines()) {
    if (CheckByteOrderMark(line, findings)) continue;
    const TSettingLine* first = text.Find(line.Name);
    // Comparing addresses tells whether this is the line the saver reads. A repeated line gets no
    // further checks, since its value has no effect.
    if (first != &line) {
      findings.push_back({TFinding::flWarning, line.Number, line.Name,
                          "given again: the saver reads line " + std::to_string(first->Number), "remove one of them"});
      continue;
    }
    const package::TKeyMatch match = package::MatchSettingKey(line.Name);
    if (!match.Key) {
      // The nearest key is the cause as well as the hint. "AudioNo =3" is one edit from AudioNo,
      // so if that is reported missing, the error also tells of this line. The hint about spaces
      // comes first, since the name may otherwise be spelt right.
      const std::string nearest = NearestKey(line.Name);
      const bool spaced = !line.Name.empty() && (std::isspace(static_cast<unsigned char>(line.Name.front())) ||
                                                 std::isspace(static_cast<unsigned char>(line.Name.back())));
      findings.push_back({TFinding::flWarning, line.Number, Printable(line.Name), "unknown key: the saver ignores it",
                          spaced            ? "no spaces around \"=\": they are part of the key"
                          : nearest.empty() ? "see docs/authoring.md for the keys"
                                            : "did you mean " + nearest + "?",
                          nearest});
      continue;
    }
    CheckBeyondCount(line, match, text, findings);
    // Switches are checked here, on the line, because a missing one has a meaning of its own and
    // is no finding. Integers wait for CheckKeysRead, which knows whether they are read.
    if (match.Key->Type == TKeyType::ktTrue || match.Key->Type == TKeyType::ktNotFalse)
      CheckSwitchValue(line, *match.Key, findings);
  }
}

// With the music on, the saver plays track 0 whatever the count; a count below 1 packs none.
void CheckTracks(const TSettingsText& text, std::vector<TFinding>& findings) {
  const TSettingLine* line = text.Find(keys::AudioNo.Name);
  std::int32_t count = 0;
  // A missing or malformed count returns without a word here, because CheckKeysRead reports it.
  if (!IsOn(text, keys::AudioEnabled) || !line || !base::TryStrToInt(line->Value, count) || count >= 1) return;
  findings.push_back({TFinding::flError, line->Number, line->Name,
                      std::to_string(count) + " tracks with the music on: the saver plays track 0, which the "
                          "package lacks, and stops with \"'' is not a valid integer value\"",
                      "set AudioEnabled=false, or add a track"});
}

void CheckKeysRead(const TSettingsText& text, std::vector<TFinding>& findings) {
  CheckTracks(text, findings);
  // A key missing for several numbers is one finding, at its first number.
  std::map<const TSettingKey*, std::size_t> missing;
  for (const TReadKey& read : KeysRead(text)) {
    // Only integers can be missing in a way that stops the saver; an absent switch counts as on or
    // off by its type.
    if (read.Key->Type != TKeyType::ktInt) continue;
    const std::string name = package::NumberedKey(*read.Key, read.First, read.Second);
    const TSettingLine* line = text.Find(name);
    if (line) {
      CheckIntValue(*line, *read.Key, text, findings);
    } else if (const auto earlier = missing.find(read.Key); earlier != missing.end()) {
      // The first further name is joined with "; also " and later ones with a comma, giving "...;
      // also " and then a plain list. The finding is reached by index, since push_back may move
      // the vector's elements.
      findings[earlier->second].Text += (findings[earlier->second].Text.find("; also ") == std::string::npos ? "; also " : ", ") + name;
    } else {
      // The index is taken before the push, when the size is just the place the new finding will
      // get.
      missing.emplace(read.Key, findings.size());
      findings.push_back({TFinding::flError, 0, name,
                          "missing: the saver reads it and stops with \"'' is not a valid integer value\"",
                          "add " + package::KeyPattern(*read.Key) + "=" + Range(*read.Key) + ": " + read.Key->Meaning});
    }
  }
}

}  // namespace saverpack
