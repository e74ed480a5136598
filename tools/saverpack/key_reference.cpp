/*
 * Builds the Markdown reference of settings keys, transitions, motion kinds and index keys from
 * the program's own tables. KeyReference joins four sections between a begin and an end marker.
 * For the settings, GroupTables writes one table per group and fills each row's cells through
 * TypeOf, RangeOf, BeyondOf and MeaningOf. Texts from the tables go into the cells as they are, so
 * a vertical bar in one would start another column.
 */
#include "key_reference.h"

#include "effects/bgeffect/bgeffect.h"
#include "package/format.h"
#include "package/motion_kinds.h"
#include "package/settings_keys.h"
#include "slideshow_time.h"

namespace saverpack {
namespace {

using package::TKeyType;
using package::TSettingKey;

// Indexed by the number of a transition's Group, so the names must stand in the order of that
// enumeration.
const char* const kGroupNames[] = {"reveal", "moving", "pattern"};

// The items of a package, in the order saverpack lays them out.
struct TItemInfo {
  // A reference, not a copy: IndexTable recognises the music item by its address.
  const package::format::TItemKind& Kind;
  const char* What;
};

const TItemInfo kItems[] = {
    {package::format::kMusicItem, "music track n"},
    {package::format::kConfigItem, "the information picture"},
    {package::format::kStartUpItem, "the start-up picture"},
    {package::format::kBackgroundItem, "background N"},
    {package::format::kLogoPictureItem, "picture j of logo i"},
    {package::format::kLogoMaskItem, "its mask"},
    {package::format::kVideoItem, "the video clip"},
};

// Adds the number placeholders to a key name. A numbered name K becomes K<n> for music and K<N>
// otherwise, a logo picture's becomes K<j>Logo<i>, and a single item's stays K.
std::string ItemPattern(std::string_view name, package::format::TItemNumbering numbering, bool music) {
  switch (numbering) {
    case package::format::TItemNumbering::inNumbered: return std::string(name) + (music ? "<n>" : "<N>");
    case package::format::TItemNumbering::inLogoPicture: return std::string(name) + "<j>Logo<i>";
    case package::format::TItemNumbering::inSingle: break;
  }
  return std::string(name);
}

std::string TypeOf(const TSettingKey& key) {
  switch (key.Type) {
    case TKeyType::ktInt: return "integer";
    case TKeyType::ktTrue: return "on only for `true`";
    case TKeyType::ktNotFalse: return "on unless `false`";
    case TKeyType::ktText: return "text";
    case TKeyType::ktFile: return "file name";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new type is not handled.
  return "";
}

// Only integers have limits to print. With kAnyInt as Max, a Min of 0 gives "0 or more"; limits 1
// and 100 give "1 to 100". Text and file names leave the cell empty.
std::string RangeOf(const TSettingKey& key) {
  if (key.Type == TKeyType::ktTrue || key.Type == TKeyType::ktNotFalse) return "`true`, `false`";
  if (key.Type != TKeyType::ktInt) return "";
  // Tested before the next case, which would also match and print the lowest number as if it were
  // a real limit.
  if (key.Min == -package::kAnyInt - 1 && key.Max == package::kAnyInt) return "any";
  if (key.Max == package::kAnyInt) return std::to_string(key.Min) + " or more";
  return std::to_string(key.Min) + " to " + std::to_string(key.Max);
}

// What the saver does with a value outside the range, as the checker reports it.
std::string BeyondOf(const TSettingKey& key) {
  using enum package::TBeyondRule;
  const std::string beyond = key.Beyond;
  switch (key.Rule) {
    // Any value will do, so the cell stays empty.
    case brAny: break;
    case brError:
    case brCliff: return "error: " + beyond;
    case brBlock: return "error, for a block transition: " + beyond;
    case brCount: return "above: the saver stops with an error; below: " + beyond;
    // 16 bits hold 65536 values: 70000 - 65536 = 4464. A multiple of 65536 leaves 0, which is the
    // error case.
    case brTimer16: return "warning: kept to 16 bits (70000 becomes 4464); error where that leaves 0: " + beyond;
    // The sum is cut, not the setting: 70 x 1000 + 100 = 70100, and 70100 - 65536 = 4564 ms, about
    // 4.6 s.
    case brPause16: return "warning: the pause, value x 1000 + 100 ms, is kept to 16 bits (70 becomes 4.6 s)";
    // 300 - 256 = 44.
    case brLowByte: return "warning: only the low 8 bits count (300 is 44)";
    case brCopes: return "warning: " + beyond;
  }
  return "";
}

std::string MeaningOf(const TSettingKey& key) {
  std::string meaning = key.Meaning;
  // Preference must point to a string, empty when there is none; it is never tested for null.
  if (*key.Preference) meaning += "; " + std::string(key.Preference);
  if (key.Type == TKeyType::ktFile) meaning += " (read by saverpack build)";
  if (key.Extension) meaning += " (a key of this engine's own: other engines ignore it, the saver stays valid)";
  return meaning;
}

// Goes through all keys once for each group, so rows keep the order of SettingKeys. A key whose
// group is not in SettingGroups would appear in no table.
std::string GroupTables() {
  std::string text;
  for (const package::TGroupInfo& group : package::SettingGroups()) {
    text += "### " + std::string(group.Title) + "\n\n" + group.About;
    // A group without a switch has a null pointer here and gets no such sentence.
    if (group.Switch) text += " Read only when `" + std::string(group.Switch->Name) + "` is `true`.";
    text += "\n\n| Key | Type | Range | Outside the range | Missing or malformed | Meaning |\n|---|---|---|---|---|---|\n";
    for (const TSettingKey* row : package::SettingKeys())
      if (const TSettingKey& key = *row; key.Group == group.Group)
        text += "| `" + package::KeyPattern(key) + "` | " + TypeOf(key) + " | " + RangeOf(key) + " | " + BeyondOf(key) +
              " | " + key.Missing +
                " | " + MeaningOf(key) + " |\n";
    text += "\n";
  }
  return text;
}

std::string TransitionTable() {
  std::string text =
      "### Transitions\n\n`BgTranstype<N>`, `TransitionType<j>Logo<i>` and `StartUpTransitionType` count from 0:\n\n"
      "| Value | Transition | Family | Steps at 1920x1080 |\n|---|---|---|---|\n";
  for (const effects::TTransitionInfo& info : effects::TransitionTable()) {
    // A picture fitted to the screen (BgFit, as saverpack new writes), blocks of 64 x 48.
    TBackgroundShow show;
    // The table's types count from 1 and the settings from 0, so type 1 is listed as value 0.
    // TransitionSteps takes the settings' number as well.
    show.Transition = info.Type - 1;
    show.PictureWidth = 1920, show.PictureHeight = 1080;
    show.BlockX = 64, show.BlockY = 48;
    show.Fit = true;
    text += "| " + std::to_string(info.Type - 1) + " | " + info.Name + " | " + kGroupNames[int(info.Group)] + " | " +
            std::to_string(TransitionSteps(show, {})) + " |\n";
  }
  return text +
         "\nA transition takes its steps one `BgImgSpeed<N>` (or `TransitionSpeed<j>Logo<i>`) apart; the counts are "
         "those of a picture fitted to a 1920x1080 screen and grow with the screen. `saverpack new` times each "
         "picture's steps from them, and `saverpack info` lists them for a saver at any screen size.\n\n";
}

std::string MotionTable() {
  std::string text =
      "### Motion kinds\n\n`EffectLogo<i>` and `VidEffect`; the option keys are `Option<k>Logo<i>` for a logo and "
      "`VidOption<k>` for the video:\n\n"
      "| Kind | Motion | Option1, Option2 | Option3 | Option4 | Option5 | Flags |\n|---|---|---|---|---|---|---|\n";
  // One row for each entry of kMotionKinds, so a kind added there is listed without a change here.
  for (const package::TMotionKindInfo& kind : package::kMotionKinds)
    text += "| " + std::to_string(kind.Kind) + " | " + kind.Name + " | " + kind.Sizes + " | " + kind.Option3 + " | " +
            kind.Option4 + " | " + kind.Option5 + " | " + kind.Flags + " |\n";
  return text + "\n";
}

std::string IndexTable() {
  std::string text =
      "### The index (written by saverpack)\n\n`build` writes the index block at offset " +
      std::to_string(package::format::kIndexOffset) + ": an offset key and a size key for each item, then `" +
      std::string(package::format::kDataPointerKey) + "`, the settings' offset. Authors never write these.\n\n"
      "| Index keys | Item | Its file in the settings |\n|---|---|---|\n";
  for (const TItemInfo& item : kItems) {
    // Music and backgrounds are both numbered kinds; only this test gives music its small <n>.
    const bool music = &item.Kind == &package::format::kMusicItem;
    text += "| `" + ItemPattern(item.Kind.Pointer, item.Kind.Numbering, music) + "`, `" +
            ItemPattern(item.Kind.Size, item.Kind.Numbering, music) + "` | " + item.What + " | `" +
            package::KeyPattern(item.Kind.Source) + "` |\n";
  }
  return text + "\n";
}

}  // namespace

// The markers enclose all four sections, so the end marker must stay last, followed by just one
// line break.
std::string KeyReference() {
  return std::string(kReferenceBegin) + "\n\n" + GroupTables() + TransitionTable() + MotionTable() + IndexTable() +
         kReferenceEnd + "\n";
}

}  // namespace saverpack
