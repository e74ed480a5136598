/*
 * Works out from the settings which items a package has room for. ItemSlots reads each count
 * through one TCounter and has SlotOf make a slot with its keys for every item counted. A switch
 * that is off does not remove slots, it only clears their Read mark, so the layout depends on the
 * counts alone.
 */
#include "items.h"

#include "base/intconv.h"

namespace saverpack {

namespace keys = package::keys;

// PrintInfo lists them in this order and dereferences every entry, so the array size here and in
// items.h must match the number of keys.
const package::TSettingKey* const kKeySettings[9] = {
    &keys::StartUpImage, &keys::BgEnabled, &keys::BgImgCount, &keys::ImageScr, &keys::NumberOfLogos,
    &keys::AudioEnabled, &keys::AudioNo,   &keys::VideoScr,   &keys::Quality};

namespace {

// Only the exact text "true" counts; any other value is off.
bool IsTrue(const base::TStringList& settings, const package::TSettingKey& key, int first = 0, int second = 0) {
  return settings.Values(package::NumberedKey(key, first, second)) == "true";
}

class TCounter {
public:
  TCounter(const base::TStringList& settings, std::vector<std::string>* problems)
      : settings_(settings), problems_(problems) {}

  // Gives a count from 0 to max. With a max of 10, "-3" gives 0 quietly, while "11" and "x" go to
  // Refuse.
  int operator()(const package::TSettingKey& row, int max, int number = 0) const {
    const std::string key = package::NumberedKey(row, number);
    if (settings_.IndexOfName(key) < 0) return 0;
    std::int32_t count = 0;
    const std::string text = settings_.Values(key);
    if (!base::TryStrToInt(text, count)) return Refuse("settings: " + key + " '" + text + "' is not a number");
    if (count > max) return Refuse("settings: " + key + " " + text + " is above " + std::to_string(max));
    return count < 0 ? 0 : count;
  }

private:
  // Returns 0 after noting the problem, so the caller's loop simply makes no slots.
  int Refuse(const std::string& problem) const {
    if (!problems_) throw EPackError(problem);
    problems_->push_back(problem);
    return 0;
  }

  // Held by reference: the settings must outlive the counter.
  const base::TStringList& settings_;
  std::vector<std::string>* problems_;
};

// The slot of an item of the kind, read by the engine or not.
TItemSlot SlotOf(const format::TItemKind& kind, bool read, int n = 0, int logo = 0) {
  format::TItemKeys keys = format::ItemKeys(kind, n, logo);
  return {&kind, std::move(keys.Pointer), std::move(keys.Size), std::move(keys.Source), read, n, logo};
}

}  // namespace

std::vector<TItemSlot> ItemSlots(const base::TStringList& settings, std::vector<std::string>* problems) {
  const TCounter Count(settings, problems);
  std::vector<TItemSlot> slots;
  const bool music = IsTrue(settings, keys::AudioEnabled);
  for (int n = 0, count = Count(keys::AudioNo, kMaxTracks); n < count; ++n) slots.push_back(SlotOf(format::kMusicItem, music, n));
  slots.push_back(SlotOf(format::kConfigItem, true));
  // On unless switched off: a missing key still means the picture is read.
  slots.push_back(SlotOf(format::kStartUpItem, settings.Values(keys::StartUpImage.Name) != "false"));
  const bool backgrounds = IsTrue(settings, keys::BgEnabled);
  for (int n = 0, count = Count(keys::BgImgCount, format::kMaxBackgrounds); n < count; ++n)
    slots.push_back(SlotOf(format::kBackgroundItem, backgrounds, n));

  const bool logos = IsTrue(settings, keys::ImageScr);
  // Each logo's picture count is read once and kept, because pictures and masks both loop over it;
  // reading it twice would list a bad count twice.
  std::vector<int> pictures;
  for (int i = 0, count = Count(keys::NumberOfLogos, format::kMaxLogos); i < count; ++i)
    pictures.push_back(Count(keys::NumberLogo, format::kMaxLogoPictures, i));
  for (int i = 0; i < int(pictures.size()); ++i)
    for (int j = 0; j < pictures[std::size_t(i)]; ++j) slots.push_back(SlotOf(format::kLogoPictureItem, logos, j, i));
  for (int i = 0; i < int(pictures.size()); ++i) {
    // A mask is read only when the logos, this logo's masks and the mask itself are all switched
    // on.
    const bool masked = logos && IsTrue(settings, keys::LogoMaskEnabled, i);
    for (int j = 0; j < pictures[std::size_t(i)]; ++j)
      slots.push_back(SlotOf(format::kLogoMaskItem, masked && IsTrue(settings, keys::MaskEnabled, j, i), j, i));
  }
  slots.push_back(SlotOf(format::kVideoItem, IsTrue(settings, keys::VideoScr)));
  return slots;
}

}  // namespace saverpack
