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
};

// Writes the settings and the media, with a line of progress a picture; returns how many
// pictures the saver shows. Raises EPackError.
int MakeNewSaver(const TNewOptions& options, std::ostream& progress);

// "1920x1080" -> {1920, 1080}; raises EPackError.
TFit ParseFit(const std::string& text);

}  // namespace saverpack
