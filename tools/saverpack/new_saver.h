#pragma once
// saverpack new: a saver's settings and media folder made from a folder of photographs (and
// one of music), ready for saverpack build as they are.
#include <iosfwd>
#include <string>

#include "photo.h"

namespace saverpack {

struct TNewOptions {
  std::string PhotosDir;
  std::string MusicDir;      // empty: no music
  std::string SettingsPath;  // Name.txt; the media go to Name-media/ beside it
  TFit Fit;
  int TransitionMillis = 2000;  // about how long each transition lasts on the design screen
};

// Writes the settings and the media, with a line of progress a picture; returns how many
// pictures the saver shows. Raises EPackError.
int MakeNewSaver(const TNewOptions& options, std::ostream& progress);

// "1920x1080" -> {1920, 1080}; raises EPackError.
TFit ParseFit(const std::string& text);

// "2", "1.5" (0.1 to 60 seconds) -> milliseconds; raises EPackError.
int ParseTransitionSeconds(const std::string& text);

// Whether a comes before b in natural order: letters without case, runs of digits by value,
// so "p2" comes before "p10".
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace saverpack
