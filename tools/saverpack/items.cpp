#include "items.h"

#include "base/intconv.h"
#include "package/keys.h"

namespace saverpack {

const char* const kKeySettings[] = {"StartUpImage", "BgEnabled", "BgImgCount", "ImageScr", "NumberOfLogos",
                                    "AudioEnabled", "AudioNo",   "VideoScr",   "Quality",  nullptr};

namespace {

bool IsTrue(const base::TStringList& settings, const std::string& key) { return settings.Values(key) == "true"; }

class TCounter {
public:
  TCounter(const base::TStringList& settings, std::vector<std::string>* problems)
      : settings_(settings), problems_(problems) {}

  int operator()(const std::string& key, int max) const {
    if (settings_.IndexOfName(key) < 0) return 0;
    std::int32_t count = 0;
    const std::string text = settings_.Values(key);
    if (!base::TryStrToInt(text, count)) return Refuse("settings: " + key + " '" + text + "' is not a number");
    if (count > max) return Refuse("settings: " + key + " " + text + " is above " + std::to_string(max));
    return count < 0 ? 0 : count;
  }

private:
  int Refuse(const std::string& problem) const {
    if (!problems_) throw EPackError(problem);
    problems_->push_back(problem);
    return 0;
  }

  const base::TStringList& settings_;
  std::vector<std::string>* problems_;
};

}  // namespace

std::vector<TItemSlot> ItemSlots(const base::TStringList& settings, std::vector<std::string>* problems) {
  using package::Key;
  const TCounter Count(settings, problems);
  std::vector<TItemSlot> slots;
  const bool music = IsTrue(settings, "AudioEnabled");
  for (int n = 0, count = Count("AudioNo", kMaxTracks); n < count; ++n)
    slots.push_back({Key("AudioPointer", n), Key("AudioCount", n), Key("AudioFile", n), music});
  slots.push_back({"ConfigPointer", "ConfigSize", "ConfigBitmap", true});
  slots.push_back({"StartUpPointer", "StartUpSize", "StartUpFile", settings.Values("StartUpImage") != "false"});
  const bool backgrounds = IsTrue(settings, "BgEnabled");
  for (int n = 0, count = Count("BgImgCount", kMaxBackgrounds); n < count; ++n)
    slots.push_back({Key("BgPointer", n), Key("BgSize", n), Key("BgFileName", n), backgrounds});

  const bool logos = IsTrue(settings, "ImageScr");
  std::vector<int> pictures;
  for (int i = 0, count = Count("NumberOfLogos", kMaxLogos); i < count; ++i)
    pictures.push_back(Count(Key("NumberLogo", i), kMaxLogoPictures));
  for (int i = 0; i < int(pictures.size()); ++i)
    for (int j = 0; j < pictures[std::size_t(i)]; ++j)
      slots.push_back({Key("Image", j, "Logo", i), Key("SizeImage", j, "Logo", i), Key("ImageFile", j, "Logo", i), logos});
  for (int i = 0; i < int(pictures.size()); ++i) {
    const bool masked = logos && IsTrue(settings, Key("LogoMaskEnabled", i));
    for (int j = 0; j < pictures[std::size_t(i)]; ++j)
      slots.push_back({Key("Mask", j, "Logo", i), Key("SizeMask", j, "Logo", i), Key("MaskFile", j, "Logo", i),
                       masked && IsTrue(settings, Key("MaskEnabled", j, "Logo", i))});
  }
  slots.push_back({"VideoPointer", "VideoCount", "VideoFile", IsTrue(settings, "VideoScr")});
  return slots;
}

}  // namespace saverpack
