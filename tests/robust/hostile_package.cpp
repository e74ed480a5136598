/*
 * Builds a small package with sound, pictures, masks and a video clip, and lets a test damage
 * chosen parts of it. Full fills two ordered lists, the settings lines and the binary items. Edits
 * to settings change their list directly, while edits to the index are kept apart and applied when
 * IndexLines derives the index from the items. Build then joins items, settings and index, and
 * cuts the file last.
 */
#include "robust/hostile_package.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "package/keys.h"

namespace robust_tests {
namespace {

using package::Key;

Bytes Jpeg(const gfx::TBitmap& picture) { return testhelpers::EncodeJpeg(picture); }

// The AVI writer works on a path, so the clip goes through a file in scratchDir, which is removed
// once its bytes are read.
Bytes Clip(const std::string& scratchDir) {
  const std::string path = scratchDir + "/clip-source.avi";
  testhelpers::WriteAvi(path, {.width = 16,
                               .height = 12,
                               .framesPerSecond = 10,
                               .colors = {0xFF0000, 0x00FF00, 0x0000FF},
                               .frames = 4,
                               .withSound = false});
  Bytes bytes = testhelpers::ReadFileBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

// An empty range counts as no digits, so a key with nothing after its family name or after "Logo"
// is refused.
bool AllDigits(const std::string& text, std::size_t from, std::size_t to) {
  return from < to && std::all_of(text.begin() + from, text.begin() + to, [](char c) {
           return std::isdigit(static_cast<unsigned char>(c));
         });
}

using Lines = std::vector<std::pair<std::string, std::string>>;

// "@end" and "@end-N" from the file size, "@same:KEY" from the generated lines; anything else
// as it stands.
std::string Resolve(const std::string& value, std::int64_t fileSize, const Lines& generated) {
  // The lookup uses the lines as generated, before edits, so a reference to an edited key gives
  // its original value. An unknown key leaves the "@same:" text as it stands.
  if (value.rfind("@same:", 0) == 0) {
    for (const auto& [key, text] : generated)
      if (key == value.substr(6)) return text;
    return value;
  }
  if (value.rfind("@end", 0) != 0) return value;
  // Skips "@end" and the sign after it: with a file size of 5000, "@end-8" gives 4992. Text after
  // the sign that does not start with a number makes stoll throw.
  const std::int64_t back = value.size() > 5 ? std::stoll(value.substr(5)) : 0;
  return std::to_string(fileSize - back);
}

// Positions and red are kept as text and reach the settings exactly as written, so a record can
// carry a value such as "300".
struct BgRecord {
  int type;
  const char* posX;
  const char* posY;
  int blockX, blockY;
  const char* red;
  bool fullScreen, tiled, moved, hv;
};

// Cuts, patterns, blocks, pushes and fans; placed with offsets, tiled and moved both ways, and
// drawn over the whole screen.
constexpr BgRecord kBackgrounds[] = {
    {9, "3", "-2", 4, 4, "300", false, false, false, false},
    {28, "0", "0", 16, 12, "12", false, true, true, false},
    {24, "-5", "4", 4, 4, "0", false, true, true, true},
    {38, "0", "0", 4, 4, "255", true, false, false, false},
};

}  // namespace

// Matches the key itself, or the family followed by a number, or by a number, "Logo" and a number.
// "Option" thus covers "Option8Logo0", and so does "Option8Logo". A family that ends in a digit
// matches exactly, which keeps "Option1" from taking in "Option10".
bool HostilePackage::KeyInFamily(const std::string& key, const std::string& family) {
  if (key == family) return true;
  if (family.empty() || !std::isalpha(static_cast<unsigned char>(family.back())) ||
      key.rfind(family, 0) != 0)
    return false;
  const std::size_t digits = family.size();
  // The search starts behind the family name, so a "Logo" inside that name is not mistaken for the
  // separator.
  const std::size_t logo = key.find("Logo", digits);
  if (logo == std::string::npos) return AllDigits(key, digits, key.size());
  return AllDigits(key, digits, logo) && AllDigits(key, logo + 4, key.size());
}

// Appends without looking for the key, so a second call with the same key gives a second line;
// SetSetting is the one that replaces.
HostilePackage& HostilePackage::Setting(const std::string& key, const std::string& value) {
  settings_.emplace_back(key, value);
  return *this;
}

// The order of the calls decides the offsets, since IndexLines places the items one behind the
// other.
HostilePackage& HostilePackage::AddItem(std::string pointerKey, std::string sizeKey, Bytes bytes) {
  items_.push_back({std::move(pointerKey), std::move(sizeKey), std::move(bytes)});
  return *this;
}

// Takes an exact name, changes the first line that has it and appends a line if there is none.
// SetSettings instead takes a family, changes every match and adds nothing.
void HostilePackage::SetSetting(const std::string& key, const std::string& value) {
  for (auto& [name, text] : settings_)
    if (name == key) {
      text = value;
      return;
    }
  Setting(key, value);
}

HostilePackage HostilePackage::Full(const std::string& scratchDir) {
  HostilePackage p;
  p.Setting("Version", "1").Setting("Quality", "true");

  p.Setting("AudioEnabled", "true").Setting("AudioNo", "2");
  p.AddItem("AudioPointer0", "AudioCount0",
            testhelpers::MidiFile({.division = 480, .tempos = {}, .lengthTicks = 384}));
  p.AddItem("AudioPointer1", "AudioCount1", testhelpers::WavFile(8000, 1, 2400));
  p.Setting("AudioFile0", "C:\\music\\tune.mid").Setting("TimeBetweenTracks0", "0");
  p.Setting("AudioFile1", "sound.wav").Setting("TimeBetweenTracks1", "1");

  p.Setting("StartUpImage", "true")
      .Setting("StartUpTransitionSpeed", "25")
      .Setting("StartUpDisplayTime", "300")
      .Setting("StartUpTransitionType", "4");
  p.AddItem("StartUpPointer", "StartUpSize", Jpeg(testhelpers::PatternBitmap(20, 14)));

  // The count comes from the table, so a record added there is counted and written without further
  // changes.
  p.Setting("BgEnabled", "true").Setting("BgImgCount", std::to_string(std::size(kBackgrounds)));
  for (int n = 0; n < static_cast<int>(std::size(kBackgrounds)); ++n) {
    const BgRecord& r = kBackgrounds[n];
    p.Setting(Key("BgImgSpeed", n), std::to_string(20 + 5 * n))
        .Setting(Key("BgImgTrnTime", n), "120")
        .Setting(Key("BgTranstype", n), std::to_string(r.type))
        .Setting(Key("BgPosX", n), r.posX)
        .Setting(Key("BgPosY", n), r.posY)
        .Setting(Key("BgBlockX", n), std::to_string(r.blockX))
        .Setting(Key("BgBlockY", n), std::to_string(r.blockY))
        .Setting(Key("BgColorR", n), r.red)
        .Setting(Key("BgColorG", n), "40")
        .Setting(Key("BgColorB", n), "80")
        .Setting(Key("UseFullScreen", n), r.fullScreen ? "true" : "false")
        .Setting(Key("BgTiled", n), r.tiled ? "true" : "false")
        .Setting(Key("BgMoved", n), r.moved ? "true" : "false")
        .Setting(Key("BgHV", n), r.hv ? "true" : "false");
    // Both dimensions grow with n, from 24 and 18 to 36 and 24, so the backgrounds differ in size.
    p.AddItem(Key("BgPointer", n), Key("BgSize", n),
              Jpeg(testhelpers::PhotoLikeBitmap(24 + 4 * n, 18 + 2 * n, n + 1)));
  }

  // Logo i moves with motion kind i; even logos are masked, and their first picture has a
  // mask picture of its own.
  constexpr int kLogos = 7;
  constexpr int kPictureTypes[] = {0, 11, 30, 33, 38};
  p.Setting("ImageScr", "true").Setting("NumberOfLogos", std::to_string(kLogos));
  // Masks are collected here and added after the last logo, so their data lies behind all the logo
  // pictures.
  std::vector<std::pair<std::string, std::string>> masks;
  for (int i = 0; i < kLogos; ++i) {
    const bool masked = i % 2 == 0;
    // Gives 1, 2, 3, 1, 2, 3, 1 pictures for logos 0 to 6; NumberLogo has to agree with the items
    // added below.
    const int pictures = 1 + i % 3;
    p.Setting(Key("BigWidthLogo", i), std::to_string(12 + i))
        .Setting(Key("BigHeightLogo", i), "10")
        .Setting(Key("NumberLogo", i), std::to_string(pictures));
    const char* options[] = {"40", "30", "3", "20", "4", "0", "0"};
    // options[0] belongs to Option1, hence o + 1. Option8 and Option10 to Option13 are set
    // separately below, and no Option9 is written.
    for (int o = 0; o < 7; ++o) p.Setting(Key("Option", o + 1, "Logo", i), options[o]);
    p.Setting(Key("Option8Logo", i), std::to_string(20 + 5 * i))
        .Setting(Key("EffectLogo", i), std::to_string(i));
    // The parity flips from logo to logo, so each of these flags occurs both set and unset:
    // Option10 is false for logo 0 and true for logo 1.
    for (int o = 10; o <= 13; ++o)
      p.Setting(Key("Option", o, "Logo", i), (i + o) % 2 ? "true" : "false");
    p.Setting(Key("LogoMaskEnabled", i), masked ? "true" : "false");
    for (int j = 0; j < pictures; ++j) {
      // Only the first picture of a masked logo has its own mask, so the flag has to follow the
      // same condition as the mask item below.
      p.Setting(Key("MaskEnabled", j, "Logo", i), masked && j == 0 ? "true" : "false")
          .Setting(Key("ImageVid", j, "Logo", i), "false")
          .Setting(Key("TransitionType", j, "Logo", i), std::to_string(kPictureTypes[(i + j) % 5]))
          .Setting(Key("TransitionSpeed", j, "Logo", i), "25")
          .Setting(Key("DisplayTime", j, "Logo", i), "200")
          .Setting(Key("LogoWidth", j, "Logo", i), "8")
          .Setting(Key("LogoHeight", j, "Logo", i), "6");
      // Each further picture is lighter by 0x10 per channel: 0x20C040, 0x30D050, 0x40E060. With at
      // most three pictures no channel overflows into the next.
      p.AddItem(Key("Image", j, "Logo", i), Key("SizeImage", j, "Logo", i),
                Jpeg(testhelpers::SolidBitmap(8, 6, 0x20C040 + 0x101010 * j)));
      if (masked && j == 0)
        masks.emplace_back(Key("Mask", j, "Logo", i), Key("SizeMask", j, "Logo", i));
    }
  }
  for (const auto& [pointer, size] : masks)
    p.AddItem(pointer, size, Jpeg(testhelpers::PatternBitmap(8, 6)));

  p.Setting("VideoScr", "true").Setting("VidEffect", "2");
  const char* vid[] = {"40", "30", "4", "0", "0", "0", "0", "40"};
  for (int o = 0; o < 8; ++o) p.Setting(Key("VidOption", o + 1), vid[o]);
  p.Setting("VidOption10", "true").Setting("VidOption11", "false");
  p.Setting("VidOption12", "false").Setting("VidOption13", "false");
  // The same 16 by 12 as the frames that Clip writes.
  p.Setting("VidHSize", "16")
      .Setting("VidVSize", "12")
      .Setting("VidPosX", "2")
      .Setting("VidPosY", "-3");
  p.AddItem("VideoPointer", "VideoCount", Clip(scratchDir));
  return p;
}

// Returns false when nothing matched, so a caller can notice a family name that fits no line.
bool HostilePackage::SetSettings(const std::string& family, const std::string& value) {
  bool found = false;
  for (auto& [key, text] : settings_)
    if (KeyInFamily(key, family)) {
      text = value;
      found = true;
    }
  return found;
}

bool HostilePackage::RemoveSettings(const std::string& family) {
  return std::erase_if(settings_, [&](const auto& s) { return KeyInFamily(s.first, family); }) > 0;
}

// Stores the raw value, and an "@" form is resolved only in IndexLines, when the file size is
// known. Keys already removed are no longer listed by IndexKeys, so this cannot bring them back.
bool HostilePackage::SetIndex(const std::string& family, const std::string& value) {
  bool found = false;
  for (const std::string& key : IndexKeys())
    if (KeyInFamily(key, family)) {
      indexEdits_[key] = value;
      found = true;
    }
  return found;
}

bool HostilePackage::RemoveIndex(const std::string& family) {
  bool found = false;
  for (const std::string& key : IndexKeys())
    if (KeyInFamily(key, family)) {
      // An empty optional marks the line as dropped, unlike an empty string, which would keep the
      // key with no value.
      indexEdits_[key] = std::nullopt;
      found = true;
    }
  return found;
}

std::vector<std::string> HostilePackage::SettingKeys() const {
  std::vector<std::string> keys;
  for (const auto& setting : settings_) keys.push_back(setting.first);
  return keys;
}

std::vector<std::string> HostilePackage::IndexKeys() const {
  std::vector<std::string> keys;
  // Only the keys are used, so the file size passed in does not matter.
  for (const auto& line : IndexLines(0)) keys.push_back(line.first);
  return keys;
}

std::vector<std::string> HostilePackage::ItemKeys() const {
  std::vector<std::string> keys;
  for (const Item& item : items_) keys.push_back(item.pointerKey);
  return keys;
}

// The generated lines with the edits applied; an edited value keeps the line's place.
std::vector<std::pair<std::string, std::string>> HostilePackage::IndexLines(
    std::int64_t fileSize) const {
  std::vector<std::pair<std::string, std::string>> lines;
  // Items lie end to end from here. With a start of 1000 and items of 300 and 200 bytes, the
  // pointers are 1000 and 1300 and DataPointer is 1500.
  std::int64_t offset = testhelpers::kItemsOffset;
  for (const Item& item : items_) {
    lines.emplace_back(item.pointerKey, std::to_string(offset));
    lines.emplace_back(item.sizeKey, std::to_string(item.bytes.size()));
    offset += static_cast<std::int64_t>(item.bytes.size());
  }
  lines.emplace_back("DataPointer", std::to_string(offset));
  std::vector<std::pair<std::string, std::string>> edited;
  // Runs once all lines exist, so "@same:" can also name a later line such as DataPointer. A line
  // whose edit is empty meets neither branch and is left out.
  for (auto& [key, value] : lines) {
    const auto edit = indexEdits_.find(key);
    if (edit == indexEdits_.end())
      edited.emplace_back(key, value);
    else if (edit->second)
      edited.emplace_back(key, Resolve(*edit->second, fileSize, lines));
  }
  // Extra lines come last and are not checked against the others, so a key may occur twice.
  for (const auto& [key, value] : extraIndex_)
    edited.emplace_back(key, Resolve(value, fileSize, lines));
  return edited;
}

Bytes HostilePackage::Build() const {
  testhelpers::PackageWriter writer;
  // Counts up to the end of the settings text; the index text is not added. Both "@end" values and
  // negative cuts are measured from this sum.
  std::int64_t fileSize = testhelpers::kItemsOffset;
  for (const Item& item : items_) {
    writer.Item(item.pointerKey, item.sizeKey, item.bytes);
    fileSize += static_cast<std::int64_t>(item.bytes.size());
  }
  std::string settings;
  for (const auto& [key, value] : settings_) settings += key + "=" + value + "\r\n";
  writer.SettingsText(settings);
  fileSize += static_cast<std::int64_t>(settings.size());

  std::string index;
  // Has to follow the settings, because fileSize is complete only then.
  for (const auto& [key, value] : IndexLines(fileSize)) index += key + "=" + value + "\r\n";
  writer.RawIndex(index);
  Bytes file = writer.Build();
  // A cut of zero or more is the length to keep, a negative one the bytes to drop: -100 on 5000
  // leaves 4900. A negative cut must not exceed fileSize, and a length beyond the file's end pads
  // it with zeros.
  if (cut_) file.resize(static_cast<std::size_t>(*cut_ >= 0 ? *cut_ : fileSize + *cut_));
  return file;
}

}  // namespace robust_tests
