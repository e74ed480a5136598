/*
 * Works out how long a slideshow round lasts by running each transition instead of estimating it.
 * ContentsLine gets the readable backgrounds from BackgroundShows, has TransitionSteps count each
 * effect's steps on a blank picture of the same size, and adds the waits and display times.
 * Nothing is kept between calls, so each call reads the pictures and runs the transitions again.
 */
#include "slideshow_time.h"

#include "base/intconv.h"
#include "base/streams.h"
#include "effects/bgeffect/bgeffect.h"
#include "items.h"
#include "package/settings_keys.h"
#include "saver/bg_placement.h"
#include "support/JpgImg/decoder.h"

namespace saverpack {
namespace {

namespace keys = package::keys;

// The fallback covers a value that does not parse as a number, not one that is out of range.
int IntOr(const base::TStringList& settings, const package::TSettingKey& key, int n, int fallback) {
  std::int32_t value = 0;
  return base::TryStrToInt(settings.Values(package::NumberedKey(key, n)), value) ? value : fallback;
}

bool IsTrue(const base::TStringList& settings, const package::TSettingKey& key, int n) {
  return settings.Values(package::NumberedKey(key, n)) == "true";
}

}  // namespace

// The picture is a plain one of its size: where a transition ends depends on the sizes alone.
int TransitionSteps(const TBackgroundShow& show, TScreenSize screen) {
  effects::TBgEffect effect(nullptr);
  effect.SetWidth(screen.Width);
  effect.SetHeight(screen.Height);
  saver::BgPictureRecord record;
  // The stored number counts from 0 and the record's from 1, so a stored 0 is placed as 1.
  record.TransType = show.Transition + 1;
  record.BlockX = show.BlockX;
  record.BlockY = show.BlockY;
  record.Tiled = show.Tiled;
  record.FullScreen = show.FullScreen;
  record.Fit = show.Fit;
  const gfx::TBitmap picture(show.PictureWidth, show.PictureHeight);
  saver::PlaceBgPicture(effect, record, picture, screen.Width, screen.Height, false);
  // Starts at 1 because the Step call that returns false is a step too: an effect that ends on its
  // first call counts 1.
  int steps = 1;
  while (effect.Step() && steps < kMaxCountedSteps) ++steps;
  return steps;
}

std::int64_t TransitionMillis(const TBackgroundShow& show, TScreenSize screen) {
  // The last step has no wait, so 21 steps at speed 20 last 400 ms. Widening before the
  // multiplication keeps long, slow transitions from overflowing an int.
  return std::int64_t{TransitionSteps(show, screen) - 1} * show.Speed;
}

std::vector<TBackgroundShow> BackgroundShows(const base::TStringList& settings, const TItemSource& items) {
  std::vector<TBackgroundShow> shows;
  std::vector<std::string> problems;
  for (const TItemSlot& slot : ItemSlots(settings, &problems)) {
    if (slot.Kind != &format::kBackgroundItem || !slot.Read) continue;
    std::string problem;
    const auto bytes = items.Read(slot, settings.Values(slot.SourceKey), problem);
    if (!bytes) continue;
    base::TMemoryStream stream;
    stream.Write(bytes->data(), std::int64_t(bytes->size()));
    stream.SetPosition(0);
    const support::TPictureSize size = support::PictureSize(stream);
    const int n = slot.Number;
    // The values follow the field order of TBackgroundShow. A missing display time becomes 0,
    // which ContentsLine takes as a picture held for good.
    shows.push_back({IntOr(settings, keys::BgTranstype, n, 0), IntOr(settings, keys::BgImgSpeed, n, 0),
                     IntOr(settings, keys::BgImgTrnTime, n, 0), size.Width, size.Height,
                     IntOr(settings, keys::BgBlockX, n, 4), IntOr(settings, keys::BgBlockY, n, 4),
                     IsTrue(settings, keys::BgTiled, n), IsTrue(settings, keys::UseFullScreen, n),
                     IsTrue(settings, keys::BgFit, n)});
  }
  return shows;
}

std::string DurationText(std::int64_t milliseconds) {
  // Rounding to tenths comes before the split into minutes, so 59960 ms gives 600 tenths and "1
  // min 0.0 s", not "60.0 s".
  const std::int64_t tenths = (milliseconds + 50) / 100;
  const std::int64_t minutes = tenths / 600, seconds = tenths % 600;
  std::string text = std::to_string(seconds / 10) + "." + std::to_string(seconds % 10) + " s";
  return minutes > 0 ? std::to_string(minutes) + " min " + text : text;
}

std::string ContentsLine(const base::TStringList& settings, const TItemSource& items, TScreenSize screen) {
  const auto count = [&](const package::TSettingKey& on, const package::TSettingKey& number, const char* what) {
    // A number counts only while its switch is "true"; a negative one shows as 0.
    const int n = settings.Values(on.Name) == "true" ? std::max(0, IntOr(settings, number, 0, 0)) : 0;
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::string line = count(keys::BgEnabled, keys::BgImgCount, "background") + ", " +
                     count(keys::ImageScr, keys::NumberOfLogos, "logo") + ", " +
                     count(keys::AudioEnabled, keys::AudioNo, "music track") + ", " +
                     (settings.Values(keys::VideoScr.Name) == "true" ? "a video" : "no video");
  const std::vector<TBackgroundShow> shows = BackgroundShows(settings, items);
  if (shows.empty()) return line;
  std::int64_t round = 0;
  for (const TBackgroundShow& show : shows) {
    // A picture held for good (0 or less) ends the round: the slideshow stops there.
    if (show.DisplayTime <= 0 || TransitionSteps(show, screen) == kMaxCountedSteps)
      return line + "; the slideshow stops at a picture held for good";
    // Transitions that reached the step limit have already returned above, so the cap never enters
    // the sum.
    round += TransitionMillis(show, screen) + show.DisplayTime;
  }
  return line + "; one round of the slideshow takes " + DurationText(round) + " at " + std::to_string(screen.Width) +
         "x" + std::to_string(screen.Height);
}

}  // namespace saverpack
