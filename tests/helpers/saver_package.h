#pragma once
// The settings and items of a test saver, written as a content package. Everything starts
// switched off: no start-up picture, no backgrounds, no logos, no music, no video. Each key is
// written once, in the order it was first set, with the last value set for it.
#include <string>
#include <utility>
#include <vector>

#include "gfx/bitmap.h"
#include "helpers/package_writer.h"

namespace testhelpers {

class SaverPackage {
public:
  SaverPackage();

  SaverPackage& Set(const std::string& key, const std::string& value);
  SaverPackage& Remove(const std::string& key);

  // A start-up picture shown for displayTime ms.
  SaverPackage& StartUp(const gfx::TBitmap& picture, int displayTime);
  // Background n (also counts it in "BgImgCount" and switches the slideshow on): a cut, 25 ms
  // steps, 1000 ms display time, centred on black.
  SaverPackage& Background(int n, const gfx::TBitmap& picture);
  SaverPackage& BackgroundBytes(int n, Bytes bytes);
  // Logo i with one picture in a box of the given size: motion kind 0 (the top-left corner),
  // shown for good, optionally through its default mask.
  SaverPackage& Logo(int i, int boxWidth, int boxHeight, const gfx::TBitmap& picture, bool masked);
  // Logo i's own keys with no picture ("NumberLogo" + i is 0), unmasked, motion kind 0. Like
  // Logo, it switches logos on and counts up to it in "NumberOfLogos".
  SaverPackage& LogoWithoutPictures(int i, int boxWidth, int boxHeight);
  // Picture j of logo i (also counts it in "NumberLogo" + i): a cut after 25 ms, shown for good.
  SaverPackage& LogoPicture(int i, int j, const gfx::TBitmap& picture);
  // Any item, its offset and size under the two index keys.
  SaverPackage& Item(const std::string& pointerKey, const std::string& sizeKey, Bytes bytes);
  // A line of the index block after the items' lines, for index values that are no item's.
  SaverPackage& IndexLine(const std::string& line);

  std::string WriteTo(const std::string& path) const;

private:
  std::vector<std::pair<std::string, std::string>> settings_;
  PackageWriter writer_;
  int logos_ = 0;
};

}  // namespace testhelpers
