// The logo set-up: every logo built from its settings, its pictures and masks from the package,
// three motion values replaced by the user's preferences, then started.
#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "components/timer.h"
#include "effects/bgeffect/bgeffect.h"
#include "overlays/logo.h"
#include "package/registry.h"
#include "platform/application.h"
#include "platform/trace.h"
#include "saver/f_saver.h"
#include "saver/setting_values.h"
#include "support/thdtimer/thdtimer.h"

namespace saver {
namespace {

using overlays::TLogo;
namespace format = package::format;

template <typename Field>
struct LogoKey {
  const package::TSettingKey& key;
  Field TLogo::*field;
};
using IntKey = LogoKey<int>;
using FlagKey = LogoKey<bool>;
using PictureIntKey = LogoKey<TLogo::PerPicture<int>>;

// The per-logo keys in the order they are read; "NumberLogo" comes between the box size and
// the motion values.
constexpr IntKey kBoxKeys[] = {{keys::BigWidthLogo, &TLogo::BigWidthLogo}, {keys::BigHeightLogo, &TLogo::BigHeightLogo}};
constexpr IntKey kMotionKeys[] = {
    {keys::Option1Logo, &TLogo::Option1Logo}, {keys::Option2Logo, &TLogo::Option2Logo},
    {keys::Option3Logo, &TLogo::Option3Logo}, {keys::Option4Logo, &TLogo::Option4Logo},
    {keys::Option5Logo, &TLogo::Option5Logo}, {keys::Option6Logo, &TLogo::Option6Logo},
    {keys::Option7Logo, &TLogo::Option7Logo}, {keys::Option8Logo, &TLogo::Option8Logo},
    {keys::EffectLogo, &TLogo::EffectLogo}};
constexpr FlagKey kFlagKeys[] = {{keys::Option10Logo, &TLogo::Option10Logo},
                                 {keys::Option11Logo, &TLogo::Option11Logo},
                                 {keys::Option12Logo, &TLogo::Option12Logo},
                                 {keys::Option13Logo, &TLogo::Option13Logo},
                                 {keys::LogoMaskEnabled, &TLogo::LogoMaskEnabled}};
// After "MaskEnabled", "ImageVid" and "TransitionType".
constexpr PictureIntKey kPictureKeys[] = {{keys::TransitionSpeed, &TLogo::TransitionSpeed},
                                          {keys::DisplayTime, &TLogo::DisplayTime},
                                          {keys::LogoWidth, &TLogo::LogoWidth},
                                          {keys::LogoHeight, &TLogo::LogoHeight}};

struct PreferenceKey {
  const package::TPreferenceKey& key;
  int TLogo::*field;
};
// The preferences that replace the content's values, in the order they are read.
constexpr PreferenceKey kPreferenceKeys[] = {{package::prefs::Option3Logo, &TLogo::Option3Logo},
                                             {package::prefs::Option4Logo, &TLogo::Option4Logo},
                                             {package::prefs::Option8Logo, &TLogo::Option8Logo}};

// Every picture of a logo is composed into a box-sized bitmap, and each box needs several
// of them: a box beyond this size would exhaust memory rather than show anything.
constexpr long long kMaxBoxPixels = 4096LL * 4096LL;

// Each logo keeps box-sized bitmaps: its pictures and masks, and about thirty working bitmaps of
// its two effects. All logos together get a fixed memory budget, the same on every screen.
constexpr long long kWorkingBitmapsPerLogo = 30;
constexpr long long kMaxAllLogoBytes = 256LL * 1024 * 1024;

long long BoxPixels(const TLogo& logo) {
  if (logo.BigWidthLogo <= 0 || logo.BigHeightLogo <= 0) return 0;
  return static_cast<long long>(logo.BigWidthLogo) * logo.BigHeightLogo;
}

long long BitmapBytes(const TLogo& logo) {
  return BoxPixels(logo) * static_cast<long long>(sizeof(gfx::Pixel)) *
         (kWorkingBitmapsPerLogo + 2LL * logo.NumberLogo());
}

void CheckBoxSize(const TLogo& logo, int i) {
  if (BoxPixels(logo) > kMaxBoxPixels)
    throw base::EConvertError("'" + std::to_string(logo.BigWidthLogo) + " x " + std::to_string(logo.BigHeightLogo) +
                              "' is out of range for " + package::NumberedKey(keys::BigWidthLogo, i) + " x " +
                              package::NumberedKey(keys::BigHeightLogo, i) +
                              " (at most " + std::to_string(kMaxBoxPixels) + " pixels)");
}

// Logos 0 to i, those with pictures, counted before logo i composes any bitmap.
void CheckAllBitmaps(const std::array<std::unique_ptr<TLogo>, kMaxLogos>& logos, int i) {
  long long bytes = 0;
  for (int k = 0; k <= i; ++k)
    if (logos[k]->NumberLogo() > 0) bytes += BitmapBytes(*logos[k]);
  if (bytes > kMaxAllLogoBytes)
    throw base::EConvertError("'" + std::to_string(bytes) + "' is out of range for the bitmap bytes of logos 0 to " +
                              std::to_string(i) + " together (at most " + std::to_string(kMaxAllLogoBytes) + ")");
}

// The picture a logo brings in next is the one after the picture entering now.
int EnteringPicture(const TLogo& logo) { return (logo.CurrentPicture + logo.NumberLogo() - 1) % logo.NumberLogo(); }

void TraceTransitionStart(const TLogo& logo, int i) {
  platform::Trace("logo-transition-start",
                  {{"logo", i}, {"picture", EnteringPicture(logo)}, {"type", logo.PictureEffect->EffectType()}});
}

void TraceTransitionEnd(const TLogo& logo, int i) {
  if (!logo.TransitionTimer->Enabled())
    platform::Trace("logo-transition-end", {{"logo", i}, {"picture", EnteringPicture(logo)}});
}

// The logo runs its picture cycle on its own timers; their handlers are wrapped so the trace
// sees each transition begin (display time over) and end (the step that starts the display time).
void TraceCycle(TLogo& logo, int i) {
  logo.DisplayTimer->SetOnTimer([&logo, i](base::TObject* sender) {
    logo.DisplayTimerTick(sender);
    TraceTransitionStart(logo, i);
  });
  logo.TransitionTimer->SetOnTimer([&logo, i](base::TObject* sender) {
    logo.TransitionTimerTick(sender);
    TraceTransitionEnd(logo, i);
  });
}

}  // namespace

void TSaverForm::InitializeLogo(const std::function<void()>& then) {
  NumberOfLogos = CountAtMost(keys::NumberOfLogos, Package.SettingInt(keys::NumberOfLogos), kMaxLogos);
  BuildLogos(0, PrefsKeyExists ? PreferenceLogoEntries() : 0, then);
}

// One logo after another, each read, decoded and started before the next is read.
void TSaverForm::BuildLogos(int i, int preferenceEntries, const std::function<void()>& then) {
  for (; i < NumberOfLogos; ++i) {
    if (!ReadLogo(i, preferenceEntries)) continue;
    DecodeLogoPictures(i, 0, [this, i, preferenceEntries, then] { BuildLogos(i + 1, preferenceEntries, then); });
    return;
  }
  then();
}

// The logo entries the configuration dialog keeps in the preferences key for this content: one
// for each logo with pictures among the first ten. With a video the dialog edits the video's
// values alone and stores them as logo 0's, so the logos then keep their content values: logo
// 0 taking the video's speed and steps would move as nobody set it. The counts are only peeked
// at here; the set-up reads and checks each of them in its own order.
int TSaverForm::PreferenceLogoEntries() const {
  if (VideoScr) return 0;
  int entries = 0;
  for (int n = 0; n < std::min(NumberOfLogos, format::kPrefsLogoCount); ++n) {
    std::int32_t pictures = 0;
    if (Package.TrySettingInt(keys::NumberLogo, n, pictures) && pictures > 0) ++entries;
  }
  return entries;
}

bool TSaverForm::ReadLogo(int i, int preferenceEntries) {
  Logos[i] = std::make_unique<TLogo>(this);
  TLogo& logo = *Logos[i];
  logo.MoveWidth = float(ScreenWidth);
  logo.MoveHeight = float(ScreenHeight);

  for (const IntKey& key : kBoxKeys) logo.*key.field = Package.SettingInt(key.key, i);
  // A negative count shows no picture, as 0 does.
  logo.SetNumberLogo(
      std::max(0, CountAtMost(keys::NumberLogo, Package.SettingInt(keys::NumberLogo, i), TLogo::kMaxPictures, i)));
  for (const IntKey& key : kMotionKeys) logo.*key.field = Package.SettingInt(key.key, i);
  for (const FlagKey& key : kFlagKeys) logo.*key.field = Package.SettingIsTrue(key.key, i);
  // A logo without pictures never starts and allocates nothing, so its box is not checked.
  if (logo.NumberLogo() <= 0) return false;
  CheckBoxSize(logo, i);
  CheckAllBitmaps(Logos, i);
  // The dialog stores the entries it counts, each under its own logo number; a logo beyond
  // them keeps its content values instead of failing on values nobody wrote.
  if (i < preferenceEntries) ReadLogoPreferences(logo, i);

  const int pictures = logo.NumberLogo();
  for (int j = 0; j < pictures; ++j) {
    logo.MaskEnabled[j] = Package.SettingIsTrue(keys::MaskEnabled, j, i);
    logo.ImageVid[j] = Package.SettingIsTrue(keys::ImageVid, j, i);
    logo.EffectTypes[j] = EffectTypeOf(Package.SettingInt(keys::TransitionType, j, i));
    for (const PictureIntKey& key : kPictureKeys) (logo.*key.field)[j] = Package.SettingInt(key.key, j, i);
  }
  return true;
}

// Composing a picture also makes its default mask, so all pictures come before any mask: step k
// is picture k, then k - pictures is a mask (skipped where the picture has none of its own).
void TSaverForm::DecodeLogoPictures(int i, int k, const std::function<void()>& then) {
  TLogo& logo = *Logos[i];
  const int pictures = logo.NumberLogo();
  while (k >= pictures && k < 2 * pictures && !(logo.LogoMaskEnabled && logo.MaskEnabled[k - pictures])) ++k;
  if (k == 2 * pictures) {
    StartLogo(i);
    then();
    return;
  }
  const bool mask = k >= pictures;
  const int j = mask ? k - pictures : k;
  const format::TItemKeys item = format::ItemKeys(mask ? format::kLogoMaskItem : format::kLogoPictureItem, j, i);
  DecodeOverlayItem(item, [this, i, j, k, mask, item, then](const std::exception_ptr& failure) {
    platform::RunHandler([&] {
      if (failure) RaiseOverlayFailure(item, failure);
      TLogo& built = *Logos[i];
      if (mask)
        built.BuildMask(OverlayPicture, j);
      else
        built.BuildPicture(OverlayPicture, j);
      DecodeLogoPictures(i, k + 1, then);
    });
  });
}

void TSaverForm::StartLogo(int i) {
  TLogo& logo = *Logos[i];
  for (int j = 0; j < logo.NumberLogo(); ++j) {
    logo.LogoWidth[j] = logo.BigWidthLogo;
    logo.LogoHeight[j] = logo.BigHeightLogo;
  }
  TraceCycle(logo, i);
  logo.Start();
  TraceTransitionStart(logo, i);
  TraceTransitionEnd(logo, i);
}

void TSaverForm::ReadLogoPreferences(TLogo& logo, int i) {
  Prefs.OpenKey(PrefsKeyPath, false);
  for (const PreferenceKey& key : kPreferenceKeys) logo.*key.field = Prefs.ReadInteger(key.key, i);
  Prefs.CloseKey();
}

}  // namespace saver
