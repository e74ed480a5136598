// The background slideshow: every picture decoded at the start, then each brought in by its own
// transition at its own speed and held for its own display time, in slot order, for ever.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "components/timer.h"
#include "effects/bgeffect/bgeffect.h"
#include "gfx/canvas.h"
#include "package/format.h"
#include "platform/application.h"
#include "platform/trace.h"
#include "saver/f_saver.h"
#include "saver/setting_values.h"
#include "support/JpgImg/jpgimg.h"

namespace saver {
namespace {


// Only the low 8 bits of each component count.
gfx::TColor ColorOf(std::int32_t r, std::int32_t g, std::int32_t b) {
  return gfx::TColor(r & 255) + 256 * gfx::TColor(g & 255) + 65536 * gfx::TColor(b & 255);
}

// Negative intervals become very long ones, as the timers' unsigned intervals take them.
std::uint32_t IntervalOf(std::int32_t milliseconds) { return static_cast<std::uint32_t>(milliseconds); }

}  // namespace

// A count of 0 or less with the slideshow on has no picture to show: it runs as if the slideshow
// were off, on a black background.
//
// The records and items are read in slot order as far as they go; the pictures are then
// decoded together on the workers while the main loop runs on. What a decode one after another
// would have met comes in the same order: a budget passed by a picture before a record that
// does not read, then that record's error.
void TSaverForm::InitializeBg(const std::function<void()>& then) {
  BgImgCount = Package.SettingInt(keys::BgImgCount);
  BgEnabled = Package.SettingIsTrue(keys::BgEnabled) && BgImgCount > 0;
  if (!BgEnabled) {
    then();
    return;
  }
  CountAtMost(keys::BgImgCount, BgImgCount, kMaxBgPictures);
  int slots = 0;
  std::exception_ptr error;
  try {
    for (; slots < BgImgCount; ++slots) {
      ReadBgRecord(slots);
      ReadBgItem(slots);
    }
  } catch (const std::exception&) {
    error = std::current_exception();
  }
  const int decoded = SlotsWithinPixelLimit(slots);
  BgPictures.SetScanBudget(ScannedPixelLimit);
  BgPictures.DecodeAll(decoded, JPEGImage->Options(), 0, [this, decoded, error, then] {
    platform::RunHandler([&] {
      StartSlideshow(decoded, error);
      then();
    });
  });
}

void TSaverForm::ReadBgRecord(int n) {
  BgPictureRecord& record = BgRecords[n];
  record.Speed = Package.SettingInt(keys::BgImgSpeed, n);
  record.DisplayTime = Package.SettingInt(keys::BgImgTrnTime, n);
  record.TransType = EffectTypeOf(Package.SettingInt(keys::BgTranstype, n));
  record.OffsetX = Package.SettingInt(keys::BgPosX, n);
  record.OffsetY = Package.SettingInt(keys::BgPosY, n);
  record.BlockX = Package.SettingInt(keys::BgBlockX, n);
  record.BlockY = Package.SettingInt(keys::BgBlockY, n);
  const std::int32_t red = Package.SettingInt(keys::BgColorR, n);
  const std::int32_t green = Package.SettingInt(keys::BgColorG, n);
  const std::int32_t blue = Package.SettingInt(keys::BgColorB, n);
  record.Color = ColorOf(red, green, blue);
  record.FullScreen = Package.SettingIsTrue(keys::UseFullScreen, n);
  record.Tiled = Package.SettingIsTrue(keys::BgTiled, n);
  record.Moved = Package.SettingIsTrue(keys::BgMoved, n);
  record.MovedHV = Package.SettingIsTrue(keys::BgHV, n);
  record.Fit = Package.SettingIsTrue(keys::BgFit, n);
}

// Slots naming an item an earlier slot names share its picture.
void TSaverForm::ReadBgItem(int n) {
  const package::format::TItemKeys item = package::format::ItemKeys(package::format::kBackgroundItem, n);
  const std::int32_t offset = Package.IndexInt(item.Pointer);
  const std::int32_t size = Package.IndexInt(item.Size);
  BgPictures.SetSlot(n, offset, size, [this, item](base::TMemoryStream& bytes) { Package.CopyPackageItem(item, bytes); });
}

// The slots to decode: up to the one whose picture passes the pixel budget, which its header
// already tells, so no picture beyond it is decoded.
int TSaverForm::SlotsWithinPixelLimit(int slots) const {
  std::int64_t pixels = 0;
  for (int n = 0; n < slots; ++n) {
    if (BgPictures.FirstUse(n)) pixels += BgPictures.HeaderPixels(n);
    if (pixels > BgPicturesPixelLimit) return n + 1;
  }
  return slots;
}

void TSaverForm::StartSlideshow(int slots, const std::exception_ptr& error) {
  CheckDecodingBudget(slots);
  if (error) std::rethrow_exception(error);
  if (PrefsKeyExists) ReadBgPreference();
  CurrentBg = 0;
  if (StartUpImage)
    BgDisplayTimerTimer(this);
  else
    ShowFirstBgImage();
}

// Every decode counts, whatever its outcome: a picture that fails after all its scans cost as
// much as one that shows. The decodes stop at the scan that passes the budget, so the sum here
// passes it too.
void TSaverForm::CheckDecodingBudget(int slots) const {
  std::int64_t pixels = 0, scanned = 0;
  for (int n = 0; n < slots; ++n) {
    if (!BgPictures.FirstUse(n)) continue;
    const support::TDecodeWork work = BgPictures.Work(n);
    pixels += BgPictures.HeaderPixels(n);
    scanned += work.Pixels * work.Scans;
    const std::string pictures = "Background pictures 0 to " + std::to_string(n);
    if (pixels > BgPicturesPixelLimit)
      throw base::EOutOfResources(pictures + " have " + std::to_string(pixels) + " pixels, more than the " +
                                  std::to_string(BgPicturesPixelLimit) + " a run may decode");
    if (scanned > ScannedPixelLimit)
      throw base::EOutOfResources(pictures + " pass over " + std::to_string(scanned) +
                                  " pixels in their scans, more than the " + std::to_string(ScannedPixelLimit) +
                                  " a run may decode");
  }
}

const gfx::TBitmap& TSaverForm::BgPicture(int slot) const {
  return slot == StartUpPictureSlot ? StartUpPicture : BgPictures.Picture(slot);
}

void TSaverForm::ReadBgPreference() {
  Prefs.OpenKey(PrefsKeyPath, false);
  BgFullScreen = Prefs.ReadBool(package::prefs::BgFullScreen);
  Prefs.CloseKey();
}

void TSaverForm::SetBgComponent() {
  PlaceBgPicture(*BgEffect, BgRecords[CurrentBg], BgPicture(CurrentBg), ScreenWidth, ScreenHeight, BgFullScreen);
}

void TSaverForm::ShowFirstBgImage() {
  SetBgComponent();
  BgEffect->SetEffectType(effects::CutTransition());
  BgDisplayTimer->SetInterval(IntervalOf(BgRecords[CurrentBg].DisplayTime));
  StartBgTransition(CurrentBg);
  if (BgImgCount != 1) ++CurrentBg;
  BgPictures.KeepOnly(CurrentBg);
  BgStepTimerTimer(this);
}

void TSaverForm::BgStepTimerTimer(base::TObject*) {
  const bool running = BgEffect->Step();
  BgStepTimer->SetEnabled(running);
  BgDisplayTimer->SetEnabled(!BgStepTimer->Enabled());
  if (!running) platform::Trace("bg-transition-end", {{"slot", EnteringBg}});
}

// A picture whose decode ahead of its turn has not ended yet (its predecessor's transition and
// display time were shorter) enters once it is there.
void TSaverForm::BgDisplayTimerTimer(base::TObject*) {
  BgDisplayTimer->SetEnabled(false);
  if (!BgPictures.Ready(CurrentBg)) {
    BgPictures.WhenReady(CurrentBg, [this] { platform::RunHandler([this] { BgDisplayTimerTimer(this); }); });
    return;
  }
  SetBgComponent();
  BgDisplayTimer->SetInterval(IntervalOf(BgRecords[CurrentBg].DisplayTime));
  BgStepTimer->SetInterval(IntervalOf(BgRecords[CurrentBg].Speed));
  StartBgTransition(CurrentBg);
  ++CurrentBg;
  if (CurrentBg == BgImgCount) CurrentBg = 0;
  BgPictures.KeepOnly(CurrentBg);
  BgStepTimer->SetEnabled(true);
  WakeFrames();
}

void TSaverForm::StartBgTransition(int slot) {
  EnteringBg = slot;
  platform::Trace("bg-transition-start", {{"slot", slot}, {"type", BgEffect->EffectType()}});
}

}  // namespace saver
