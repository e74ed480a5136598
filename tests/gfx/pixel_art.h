#pragma once
// Tiny bitmaps written as text, one character a pixel, so expectations read as pictures and a
// failure prints the picture it got.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/span.h"

namespace gfxtest {

using Art = std::vector<std::string>;

// '.' white, '#' black, 'r' 'g' 'b' pure red, green, blue, 'c' 'm' 'y' cyan, magenta, yellow,
// '1' to '9' and 'A' to 'F' other distinct colours for sources.
inline const std::map<char, gfx::Pixel>& Palette() {
  static const std::map<char, gfx::Pixel> palette = {
      {'.', 0xFFFFFF}, {'#', 0x000000}, {'r', 0xFF0000}, {'g', 0x00FF00}, {'b', 0x0000FF}, {'c', 0x00FFFF},
      {'m', 0xFF00FF}, {'y', 0xFFFF00}, {'1', 0x102030}, {'2', 0x405060}, {'3', 0x708090}, {'4', 0xA0B0C0},
      {'5', 0xD0E0F0}, {'6', 0x123456}, {'7', 0x654321}, {'8', 0x0F0F0F}, {'9', 0xF0F0F0}, {'A', 0x808080},
      {'B', 0x3C3C3C}, {'C', 0xC3C3C3}, {'D', 0x5A5A5A}, {'E', 0xA5A5A5}, {'F', 0x777777}};
  return palette;
}

inline gfx::TBitmap FromArt(const Art& art) {
  gfx::TBitmap bitmap(art.empty() ? 0 : static_cast<int>(art[0].size()), static_cast<int>(art.size()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, Palette().at(art[y][x]));
  return bitmap;
}

// Pixels without a character show as '?'.
inline Art ToArt(const gfx::TBitmap& bitmap) {
  Art art;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      char c = '?';
      for (const auto& [key, pixel] : Palette())
        if (pixel == bitmap.GetPixel(x, y)) c = key;
      row += c;
    }
    art.push_back(row);
  }
  return art;
}

inline std::string Show(const Art& art) {
  std::string text = "\n";
  for (const auto& row : art) text += row + "\n";
  return text;
}

// Runs each test of a suite once with the fast kernels and once through the per-pixel rule.
class BothPaths : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override { gfx::SetFastPaths(GetParam()); }
  void TearDown() override { gfx::SetFastPaths(true); }
};

inline std::string PathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fast" : "PerPixel"; }

}  // namespace gfxtest

// Declares the test suite `name` of TEST_P cases, run on both paths.
#define GFXTEST_BOTH_PATHS_SUITE(name) \
  class name : public ::gfxtest::BothPaths {}; \
  INSTANTIATE_TEST_SUITE_P(Paths, name, ::testing::Values(true, false), ::gfxtest::PathName)

// Expects the bitmap to show the picture; a failure prints the picture it shows.
#define EXPECT_ART(bitmap, expected) \
  EXPECT_EQ(::gfxtest::ToArt(bitmap), (expected)) << ::gfxtest::Show(::gfxtest::ToArt(bitmap))
