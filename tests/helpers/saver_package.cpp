/*
 * Gathers a saver's settings as key and value pairs, while the bytes of its items go straight to a
 * package writer. The helpers for pictures, backgrounds and logos write their defaults through
 * Set, so a later Set for the same key replaces them. WriteTo adds the settings to the writer
 * last, so they can be changed or removed until then, whereas an item cannot be taken back here.
 */
#include "helpers/saver_package.h"

#include <algorithm>

#include "helpers/jpeg_writer.h"
#include "package/keys.h"

namespace testhelpers {

using package::Key;

namespace {

// The best quality keeps solid colours within a few steps.
Bytes Jpeg(const gfx::TBitmap& picture) {
  JpegOptions options;
  options.quality = 100;
  return EncodeJpeg(picture, options);
}

}  // namespace

SaverPackage::SaverPackage() {
  // These keys go in first and keep the front places in the file, even when a later Set changes
  // their values.
  for (const char* key : {"AudioEnabled", "VideoScr", "ImageScr", "StartUpImage", "BgEnabled"}) Set(key, "false");
  Set("AudioNo", "0").Set("BgImgCount", "0").Set("NumberOfLogos", "0");
}

SaverPackage& SaverPackage::Set(const std::string& key, const std::string& value) {
  // The search keeps the order of first setting, which a map would lose: "AudioNo" set to "0" and
  // then to "2" stays one pair in its old place.
  auto it = std::find_if(settings_.begin(), settings_.end(), [&](const auto& s) { return s.first == key; });
  if (it == settings_.end())
    settings_.emplace_back(key, value);
  else
    it->second = value;
  return *this;
}

// A key that was not set is ignored. One that is removed and set again goes to the end.
SaverPackage& SaverPackage::Remove(const std::string& key) {
  std::erase_if(settings_, [&](const auto& s) { return s.first == key; });
  return *this;
}

SaverPackage& SaverPackage::StartUp(const gfx::TBitmap& picture, int displayTime) {
  writer_.Item("StartUpPointer", "StartUpSize", Jpeg(picture));
  return Set("StartUpImage", "true")
      .Set("StartUpTransitionSpeed", "25")
      .Set("StartUpDisplayTime", std::to_string(displayTime))
      .Set("StartUpTransitionType", "0");
}

SaverPackage& SaverPackage::Background(int n, const gfx::TBitmap& picture) {
  return BackgroundBytes(n, Jpeg(picture));
}

SaverPackage& SaverPackage::BackgroundBytes(int n, Bytes bytes) {
  // The bytes are stored as given, so a test can pass data that is no JPEG.
  writer_.Item(Key("BgPointer", n), Key("BgSize", n), std::move(bytes));
  const std::pair<const char*, const char*> record[] = {
      {"BgImgSpeed", "25"}, {"BgImgTrnTime", "1000"}, {"BgTranstype", "0"}, {"BgPosX", "0"}, {"BgPosY", "0"},
      {"BgBlockX", "4"},    {"BgBlockY", "4"},        {"BgColorR", "0"},    {"BgColorG", "0"}, {"BgColorB", "0"}};
  for (const auto& [name, value] : record) Set(Key(name, n), value);
  // The count follows the latest call, so add backgrounds in ascending order: 2 and then 0 leaves
  // "BgImgCount" at "1".
  return Set("BgEnabled", "true").Set("BgImgCount", std::to_string(n + 1));
}

SaverPackage& SaverPackage::Logo(int i, int boxWidth, int boxHeight, const gfx::TBitmap& picture, bool masked) {
  // LogoWithoutPictures must run first, since it sets the mask to "false" and the picture count to
  // "0".
  LogoWithoutPictures(i, boxWidth, boxHeight).Set(Key("LogoMaskEnabled", i), masked ? "true" : "false");
  return LogoPicture(i, 0, picture);
}

SaverPackage& SaverPackage::LogoWithoutPictures(int i, int boxWidth, int boxHeight) {
  Set(Key("BigWidthLogo", i), std::to_string(boxWidth)).Set(Key("BigHeightLogo", i), std::to_string(boxHeight));
  for (int option : {1, 2, 3, 4, 5, 6, 7}) Set(Key("Option", option, "Logo", i), "0");
  Set(Key("Option8Logo", i), "25").Set(Key("EffectLogo", i), "0");
  Set(Key("LogoMaskEnabled", i), "false").Set(Key("NumberLogo", i), "0");
  // Logos may come in any order: 2 and then 0 keeps the count at 3.
  logos_ = std::max(logos_, i + 1);
  return Set("ImageScr", "true").Set("NumberOfLogos", std::to_string(logos_));
}

SaverPackage& SaverPackage::LogoPicture(int i, int j, const gfx::TBitmap& picture) {
  writer_.Item(Key("Image", j, "Logo", i), Key("SizeImage", j, "Logo", i), Jpeg(picture));
  Set(Key("TransitionType", j, "Logo", i), "0").Set(Key("TransitionSpeed", j, "Logo", i), "25");
  Set(Key("DisplayTime", j, "Logo", i), "600000");
  Set(Key("LogoWidth", j, "Logo", i), std::to_string(picture.Width()));
  Set(Key("LogoHeight", j, "Logo", i), std::to_string(picture.Height()));
  // As with backgrounds, the last picture added decides the count, so j should ascend.
  return Set(Key("NumberLogo", i), std::to_string(j + 1));
}

SaverPackage& SaverPackage::Item(const std::string& pointerKey, const std::string& sizeKey, Bytes bytes) {
  writer_.Item(pointerKey, sizeKey, std::move(bytes));
  return *this;
}

SaverPackage& SaverPackage::IndexLine(const std::string& line) {
  writer_.IndexLine(line);
  return *this;
}

std::string SaverPackage::WriteTo(const std::string& path) const {
  // Working on a copy keeps this method const, and a second WriteTo does not add the settings
  // twice.
  PackageWriter writer = writer_;
  for (const auto& [key, value] : settings_) writer.Setting(key, value);
  return writer.WriteTo(path);
}

}  // namespace testhelpers
