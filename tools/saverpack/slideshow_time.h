#pragma once
// How long the slideshow takes on a screen of a given size: each transition's steps counted by
// running the engine's own effect on a picture of the background's size, as the saver places it.
#include <cstdint>
#include <string>
#include <vector>

#include "base/stringlist.h"
#include "check.h"
#include "screen_size.h"

namespace saverpack {

// Transitions that have not ended after this many steps are taken as never ending.
inline constexpr int kMaxCountedSteps = 100000;

// One background as the saver shows it: the settings of its record and its picture's size.
struct TBackgroundShow {
  int Transition = 0;  // as stored
  int Speed = 0, DisplayTime = 0;
  int PictureWidth = 0, PictureHeight = 0;
  int BlockX = 4, BlockY = 4;
  bool Tiled = false, FullScreen = false, Fit = false;
};

// The steps the transition takes (the saver waits its speed after each but the last), or
// kMaxCountedSteps when it does not end.
int TransitionSteps(const TBackgroundShow& show, TScreenSize screen);

// Milliseconds the transition lasts.
std::int64_t TransitionMillis(const TBackgroundShow& show, TScreenSize screen);

// The backgrounds of a settings text with their pictures' sizes from the items; a background
// whose record or picture cannot be read is left out.
std::vector<TBackgroundShow> BackgroundShows(const base::TStringList& settings, const TItemSource& items);

// "1 min 12.5 s", "4.6 s".
std::string DurationText(std::int64_t milliseconds);

// One line: what the saver holds, and one round of its slideshow at the screen size.
std::string ContentsLine(const base::TStringList& settings, const TItemSource& items, TScreenSize screen);

}  // namespace saverpack
