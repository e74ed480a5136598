/*
 * Checks that a bitmap written as PNG reads back with the same size and pixels, and that an
 * unwritable path raises the file creation error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "base/exceptions.h"
#include "backends/sim/png.h"

namespace {

std::string TempDir() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

TEST(SimPng, WritesWhatItReadsBack) {
  gfx::TBitmap bitmap(5, 3);
  // Each channel varies in its own way, so swapped channels or axes would show: (1, 2) gives 50,
  // 200, 3 but (2, 1) gives 100, 100, 3.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) bitmap.SetPixel(x, y, gfx::MakePixel(uint8_t(x * 50), uint8_t(y * 100), uint8_t(x + y)));
  // The process number keeps test runs side by side from sharing a file.
  const std::string path = TempDir() + "/sim_png_test_" + std::to_string(::getpid()) + ".png";
  platform::sim::WritePng(bitmap, path);
  const gfx::TBitmap back = platform::sim::ReadPng(path);
  std::remove(path.c_str());
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.GetPixel(x, y), bitmap.GetPixel(x, y)) << x << "," << y;
}

TEST(SimPng, AFileThatCannotBeWrittenRaisesTheCreateError) {
  // A missing directory makes the write fail whatever rights the user has.
  const std::string path = TempDir() + "/no-such-dir-for-sim-png/frame.png";
  try {
    platform::sim::WritePng(gfx::TBitmap(2, 2), path);
    FAIL() << "no error";
  } catch (const base::EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + path);
  }
}

}  // namespace
